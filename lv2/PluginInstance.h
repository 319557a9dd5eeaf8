// One instance of the plug-in, apart from the LV2 calls that drive it: the
// assignment's words, designs and processing state, the ports, bypass and
// quality switching, meters and the saved state as preset text.
//
// Port values are read at the start of every run, from ports sorted by role
// once; the buffer settings are taken again only after a word was applied,
// and the meters take their peaks every 256 frames or more. A word that changed is
// applied like an edit in the module: only its band is redesigned, and the
// coefficients are handed over whole; a channel mode change crossfades. The
// first run after activation applies the ports and then starts, as the
// module starts an assignment with its settings in place. Restored settings
// stand until a port changes after them (a host that restores the ports
// too gives them the same values).
//
// Bypass crossfades between the processed and the dry signal (delayed like
// the processed one) over 20 ms, and the filters keep running meanwhile so
// that switching back is clean. A high-quality change alters the delay and
// the processing rate: the output fades out over 20 ms, the processing
// starts afresh at the new rate, and fades back in.
//
// Threads: run(), every port change and TakePortlessWords on the audio thread;
// SaveText may run concurrently with them (it reads whole atomic words);
// RestoreText never runs concurrently with run().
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
#include "lv2/PortTable.h"
#include "lv2/PortlessWords.h"
#include "params/DerivedValues.h"
#include "params/OfflineEnvironment.h"
#include "params/ParamBlock.h"
#include "settings/PresetText.h"

namespace kv {

class PluginInstance {
 public:
  // The rates the module runs at.
  static constexpr uint32_t kLowestRate = 8000, kHighestRate = 768000;
  static bool RateSupported(double sampleRate);

  explicit PluginInstance(uint32_t sampleRate);

  // Only stores the connection, as hosts reconnect the audio ports before
  // every run; the next run takes the other ports' connections from the table.
  void ConnectPort(uint32_t index, void* data) {
    if (index >= static_cast<uint32_t>(kPortCount)) return;
    connection_[index] = data;
    if (index >= static_cast<uint32_t>(kAudioPortCount)) controlsMoved_ = true;
  }
  void Activate();
  void Run(uint32_t frames);

  // The state as preset text; returns its length, 0 when `out` is too small.
  size_t SaveText(std::span<char> out) const;
  // Takes the text's settings; a refused text changes nothing and `status`
  // says why.
  bool RestoreText(std::span<const uint8_t> text, PresetStatus& status);

  // The words the editors keep without a port, as the saved state holds
  // them; TakePortlessWords takes an editor's (in range), on the audio thread.
  PortlessWords PortlessWordsNow() const;
  void TakePortlessWords(const PortlessWords& words);

  // The dither generator, so tests can make its sequence repeatable.
  Dither& NoiseSource() { return dither_; }
  int32_t Word(int p) const { return live_.Get(p); }

 private:
  AssignmentParams Params() { return {live_, derived_, coefficients_, process_}; }
  AssignmentRecord Record() const;
  void TakeControlConnections();
  bool AnyPortChanged() const;
  void ReadPorts();  // takes the values that changed
  __m128i InLineDifference() const;
  __m128i ScatteredDifference() const;
  void ChangeWord(int p, int32_t v);
  void RequestQuality(int32_t v);
  void SwitchQuality(int32_t v);
  void Start();
  void TakeSettings();
  // Inline in Run: at small blocks a call's saves and restores are felt.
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

  // Everything else here is the audio thread's (and the restoring thread's,
  // which never runs beside it); SaveText reads live_ and these, whole words,
  // from any thread.
  // The A/B memory that is not live, words 1..33, from a restore or an editor.
  std::atomic<int32_t> heldMemory_[kParamCount] = {};
  std::atomic<int32_t> wantedQuality_{0};

  void* connection_[kPortCount] = {};
  bool controlsMoved_ = true;  // a port other than audio connected since the last run
  // The control inputs with their connections and the values last taken
  // from them (NaN: none yet), and the outputs' ports. The values lie side
  // by side, so that a scan compares four at a time; the slots past the last
  // input read NaN and have seen it. Hosts mostly keep the control values
  // in one array in port order: then the scan loads them four at a time too.
  struct InputPort {
    const float* control;  // never null: an unconnected port reads NaN
    PortRole role;
    int word;
  };
  static constexpr int kInputSlots = (kPortCount + 3) / 4 * 4;
  InputPort inputs_[kInputSlots];
  alignas(16) float lastSeen_[kInputSlots];
  int inputCount_ = 0;
  bool inputsInLine_ = false;  // inputs_[i].control is inputs_[0].control + i
  int inputOfPort_[kPortCount];  // index into inputs_, or -1
  int meterPort_[2] = {-1, -1};
  int latencyPort_ = -1;
  bool settingsChanged_ = true;  // a word applied since settings_ was taken

  bool starting_ = true;
  bool ditherOn_ = false;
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
};

}  // namespace kv
