// One plug-in instance, whatever the host format: one assignment's words
// (live, the A/B memory not in use, the words no host parameter carries),
// its designs and processing state, bypass and quality switching, the peak
// meters, the latency and the saved state as preset text. Each format's
// adapter maps its calls onto this: host parameters (instance/HostParameters.h)
// in, audio through Process, the meters and the latency out.
//
// A word the host changes is applied like an edit in the module: only its
// band is redesigned, and the coefficients are handed over whole; a channel
// mode change crossfades. The buffer settings are taken again only after a
// word was applied, and the meters take their peaks every 256 frames or
// more. The first Process after Activate applies the words and then starts,
// as the module starts an assignment with its settings in place.
//
// Bypass crossfades between the processed and the dry signal (delayed like
// the processed one) over 20 ms, and the filters keep running meanwhile so
// that switching back is clean. A high-quality change alters the delay and
// the processing rate: the output fades out over 20 ms, the processing
// starts afresh at the new rate, and fades back in. The latency changes at
// that moment (at once before the first Process); an adapter compares
// LatencyFrames with what it last announced after each Process.
//
// Words the instance changes itself (a restored state) are reported through
// TakeChangedWords, so that a host's parameters and automation can follow.
// The editor is not the instance's yet: an adapter that opens one hands its
// words in through SetWord and TakePortlessWords.
//
// Threads: Process, SetWord, SetDither, SetParameter, Activate and
// TakePortlessWords on the audio thread, with no allocation, lock or wait;
// SaveText, ParameterValue, LatencyFrames, Meters, PortlessWordsNow and
// TakeChangedWords may run concurrently with them (they read whole atomic
// words); RestoreText never runs concurrently with Process.
#pragma once

#include <emmintrin.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "dsp/BufferSettings.h"
#include "dsp/CoefficientStore.h"
#include "dsp/Dither.h"
#include "dsp/ProcessState.h"
#include "instance/InstanceLimits.h"
#include "instance/PortlessWords.h"
#include "params/DerivedValues.h"
#include "params/OfflineEnvironment.h"
#include "params/ParamBlock.h"
#include "settings/PresetText.h"

namespace kv {

// The peak meters in dBFS, kMeterFloorDb..kMeterCeilingDb, and how many
// readings they have taken: a new stamp, a new reading.
struct MeterReading {
  float levelDb[2];
  uint32_t stamp;
};

class Instance {
 public:
  explicit Instance(uint32_t sampleRate);

  // Word p set by the host, taken into its range.
  void SetWord(int p, int32_t v);
  // Requantisation of the output to 24 bits with dither; off at the start.
  void SetDither(bool on);
  // Host parameter i (instance/HostParameters.h) set to value v, and its
  // value now; high quality reads as requested even while the switch fades.
  // A row that is none changes nothing and reads 0.
  void SetParameter(int i, int32_t v);
  int32_t ParameterValue(int i) const;

  void Activate();
  // Any number of frames; the output may be the input. With a channel
  // missing nothing is processed, but the words still take effect.
  void Process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, uint32_t frames);

  // The frames of delay at the host rate: kHqLatencyFrames in high quality.
  uint32_t LatencyFrames() const { return live_.Get(hq) == 1 ? kHqLatencyFrames : 0; }
  MeterReading Meters() const;

  // The state as preset text; returns its length, 0 when `out` is too small.
  size_t SaveText(std::span<char> out) const;
  // Takes the text's settings; a refused text changes nothing and `status`
  // says why.
  bool RestoreText(std::span<const uint8_t> text, PresetStatus& status);
  // The words the instance changed itself since the last call, one bit per
  // word number.
  uint64_t TakeChangedWords() { return changed_.exchange(0, std::memory_order_acq_rel); }

  // The words no host parameter carries, as the saved state holds them;
  // TakePortlessWords takes an editor's (in range).
  PortlessWords PortlessWordsNow() const;
  void TakePortlessWords(const PortlessWords& words);

  // The dither generator, so tests can make its sequence repeatable.
  Dither& NoiseSource() { return dither_; }
  // The live word: high quality only once the switch took place.
  int32_t Word(int p) const { return live_.Get(p); }

 private:
  AssignmentParams Params() { return {live_, derived_, coefficients_, process_}; }
  AssignmentRecord Record() const;
  int32_t ReportedWord(int p) const { return p == hq ? wantedQuality_.load(std::memory_order_relaxed) : live_.Get(p); }
  void ChangeWord(int p, int32_t v);
  void RequestQuality(int32_t v);
  void SwitchQuality(int32_t v);
  void Start();
  void TakeSettings();
  // Inline in Process: at small blocks a call's saves and restores are felt.
  [[gnu::always_inline]] inline void ProcessChunk(const float* inLeft, const float* inRight, float* outLeft,
                                                  float* outRight, uint32_t n);
  void UpdateMeters();

  const uint32_t rate_;
  const uint32_t switchFrames_;  // 20 ms
  OfflineEnvironment env_;
  ParamBlock live_;
  DerivedValues derived_;
  CoefficientStore coefficients_;
  ProcessState process_;
  Dither dither_;
  BufferSettings settings_;
  double trimCoefficient_ = 0.0;
  uint32_t fadeLength_ = 0;

  // The A/B memory that is not live, words 1..33, from a restore or an editor.
  std::atomic<int32_t> heldMemory_[kParamCount] = {};
  std::atomic<int32_t> wantedQuality_{0};
  std::atomic<bool> ditherOn_{false};
  std::atomic<uint64_t> changed_{0};
  bool settingsChanged_ = true;  // a word applied since settings_ was taken

  bool starting_ = true;
  double enabledGain_ = 1.0;  // 1 processed, 0 dry
  double switchGain_ = 1.0;   // 0 at the moment the quality switches
  bool switchPending_ = false;

  // The dry signal of a chunk in step with the processed one; in
  // high-quality mode after the delayed inputs.
  float dryLine_[2][kHqLatencyFrames + kChunkFrames] = {};
  // Per channel the largest magnitudes since the last reading, in eight
  // lanes; the largest of them is the peak.
  __m128 peaks_[2][2] = {};
  uint32_t peakFrames_ = 0;  // the frames peaks_ covers
  float meterDb_[2] = {kMeterFloorDb, kMeterFloorDb};
  // meterDb_ for other threads: both levels' bits in one word, and the
  // readings taken, counted after each.
  std::atomic<uint64_t> publishedMeters_;
  std::atomic<uint32_t> meterStamp_{0};
};

}  // namespace kv
