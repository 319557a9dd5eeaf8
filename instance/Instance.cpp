/*
 * Runs one equalizer instance on float buffers: parameter changes land in the live words, Process
 * takes them over into the buffer settings, and ProcessChunk filters, crossfades and measures the
 * output. Changes only raise settingsChanged_, so several between two calls are taken over
 * together. Bypass is a crossfade with the dry signal, and a change of quality fades to silence,
 * restarts the filters and fades in again. Activate must lead to Start before any sound is made,
 * which the starting_ flag ensures. Saving and restoring work on the same live words plus the
 * memory that is not selected.
 */
#include "instance/Instance.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>

#include "dsp/BufferProcessor.h"
#include "dsp/FloatProcessor.h"
#include "instance/HostParameters.h"
#include "params/ApplyParameter.h"
#include "params/BufferDesigns.h"
#include "params/ParamTable.h"
#include "params/StartWords.h"

namespace kv {
namespace {

constexpr double kMeterFallDbPerSecond = 20.0;
constexpr uint32_t kMeterFrames = 256;  // the fewest frames between two meter readings

// Lands exactly on the target instead of stepping past it, which is what lets the callers compare
// the gains with 0.0 and 1.0 by equality.
inline double Toward(double gain, double target, double step) {
  return gain < target ? std::fmin(gain + step, target) : std::fmax(gain - step, target);
}

// The mask clears the sign bit. The old peak is the second operand because _mm_max_ps returns that
// one when a sample is NaN, so a NaN leaves the peak as it was.
inline __m128 LargerMagnitudes(const float* x, __m128 peak) {
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  return _mm_max_ps(_mm_and_ps(_mm_loadu_ps(x), magnitude), peak);
}

// Folds the upper two lanes onto the lower two, then lane 1 onto lane 0.
inline float Largest(__m128 m) {
  m = _mm_max_ps(m, _mm_movehl_ps(m, m));
  return _mm_cvtss_f32(_mm_max_ss(m, _mm_shuffle_ps(m, m, 1)));
}

// Raises the peaks of channel c, peak[c] (the largest of all their lanes),
// by the magnitudes of x[c][0 .. n): both channels in one pass, eight frames
// at a time, then four, then one.
void RaisePeaks(const float* const x[2], uint32_t n, __m128 (&peak)[2][2]) {
  uint32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (int c = 0; c < 2; ++c) {
      peak[c][0] = LargerMagnitudes(x[c] + i, peak[c][0]);
      peak[c][1] = LargerMagnitudes(x[c] + i + 4, peak[c][1]);
    }
  }
  // Fewer than eight frames are left here, so one step of four is enough: 15 frames go as 8, 4 and
  // 3 single ones.
  if (i + 4 <= n) {
    for (int c = 0; c < 2; ++c) peak[c][0] = LargerMagnitudes(x[c] + i, peak[c][0]);
    i += 4;
  }
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  for (; i < n; ++i)
    for (int c = 0; c < 2; ++c) peak[c][0] = _mm_max_ss(_mm_and_ps(_mm_load_ss(x[c] + i), magnitude), peak[c][0]);
}

// Left goes in the low half and right in the high half, so that one atomic store publishes both
// and a reader cannot pair levels of two different readings.
uint64_t PackLevels(const float (&db)[2]) {
  return std::bit_cast<uint32_t>(db[0]) | static_cast<uint64_t>(std::bit_cast<uint32_t>(db[1])) << 32;
}

}  // namespace

Instance::Instance(uint32_t sampleRate)
    : rate_(sampleRate),
      switchFrames_(std::max<uint32_t>(1, static_cast<uint32_t>(0.02 * sampleRate))),
      env_(sampleRate, 1),
      publishedMeters_(PackLevels(meterDb_)) {
  // As the module starts an assignment at this rate.
  for (int p = 0; p < kParamCount; ++p) {
    // The live words and the held memory start from the same values, so memories A and B begin
    // alike.
    live_.Set(p, StartWord(p, sampleRate));
    heldMemory_[p].store(StartWord(p, sampleRate), std::memory_order_relaxed);
  }
  wantedQuality_.store(live_.Get(hq), std::memory_order_relaxed);
  ApplyParameter(env_, 0, Params(), -1);
  // Seeded like the module's generator.
  dither_.Seed(static_cast<uint32_t>(std::time(nullptr)));
}

// The clamp is here and not in ChangeWord, which takes its value as it comes.
void Instance::SetWord(int p, int32_t v) { ChangeWord(p, ClampToRange(p, v)); }

void Instance::SetDither(bool on) { ditherOn_.store(on, std::memory_order_relaxed); }

// A host may name a parameter that is none: nothing happens, and it reads 0.
void Instance::SetParameter(int i, int32_t v) {
  // v is the word's value, not the plain value. Dither must branch off first, as its row has no
  // word to set.
  if (i < 0 || i >= kHostParameterCount) return;
  if (HostParameterAt(i).kind == HostParameterKind::Dither) SetDither(v != 0);
  else SetWord(HostParameterAt(i).word, v);
}

int32_t Instance::ParameterValue(int i) const {
  if (i < 0 || i >= kHostParameterCount) return 0;
  if (HostParameterAt(i).kind == HostParameterKind::Dither) return ditherOn_.load(std::memory_order_relaxed) ? 1 : 0;
  return ReportedWord(HostParameterAt(i).word);
}

// Only raises the flag; the next Process call does the restart. Until then a quality change takes
// effect without a fade.
void Instance::Activate() { starting_ = true; }

// n must not exceed kChunkFrames, the size of the wet buffers. The gains move frame by frame and
// carry over from chunk to chunk.
inline void Instance::ProcessChunk(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                   uint32_t n) {
  const bool bypassed = live_.Get(bypass) != 0;
  // Both gains at rest at 1 and nothing pending: the filters can write straight to the output
  // without a mix.
  const bool plain = enabledGain_ == 1.0 && !bypassed && switchGain_ == 1.0 && !switchPending_;
  // The dry signal in step with the processed one; read before the output
  // is written, which may be the input.
  const float* dry[2] = {dryLine_[0], dryLine_[1]};
  // The line is fed even when no mix is needed, so that a bypass begun later finds the delayed
  // input already there. Reading from its start gives the input kHqLatencyFrames earlier.
  if (settings_.hq == 1) {
    // The line holds the last kHqLatencyFrames inputs, then this chunk's.
    std::memcpy(dryLine_[0] + kHqLatencyFrames, inLeft, n * sizeof(float));
    std::memcpy(dryLine_[1] + kHqLatencyFrames, inRight, n * sizeof(float));
  } else if (!plain) {
    std::memcpy(dryLine_[0], inLeft, n * sizeof(float));
    std::memcpy(dryLine_[1], inRight, n * sizeof(float));
  }
  Dither* dither = ditherOn_.load(std::memory_order_relaxed) ? &dither_ : nullptr;
  if (plain) {
    FloatProcessBuffer(process_, settings_, dither, inLeft, inRight, outLeft, outRight, n);
  } else {
    float wet[2][kChunkFrames];
    FloatProcessBuffer(process_, settings_, dither, inLeft, inRight, wet[0], wet[1], n);
    // A full fade takes switchFrames_ frames, 960 at 48 kHz; one reversed halfway needs only the
    // way back.
    const double step = 1.0 / switchFrames_;
    const double enabledTarget = bypassed ? 0.0 : 1.0, switchTarget = switchPending_ ? 0.0 : 1.0;
    for (uint32_t i = 0; i < n; ++i) {
      enabledGain_ = Toward(enabledGain_, enabledTarget, step);
      switchGain_ = Toward(switchGain_, switchTarget, step);
      const double g = enabledGain_, m = switchGain_;
      // With g at 0.25 a quarter is processed signal and three quarters dry. m scales both parts,
      // so a quality switch goes through silence under bypass too.
      outLeft[i] = static_cast<float>(m * (g * wet[0][i] + (1.0 - g) * dry[0][i]));
      outRight[i] = static_cast<float>(m * (g * wet[1][i] + (1.0 - g) * dry[1][i]));
    }
  }
  if (settings_.hq == 1) {
    // Keeps the last kHqLatencyFrames inputs for the next chunk. The ranges overlap when n is
    // smaller than that, hence memmove.
    std::memmove(dryLine_[0], dryLine_[0] + n, kHqLatencyFrames * sizeof(float));
    std::memmove(dryLine_[1], dryLine_[1] + n, kHqLatencyFrames * sizeof(float));
  }
  const float* const out[2] = {outLeft, outRight};
  RaisePeaks(out, n, peaks_);
}

void Instance::Process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, uint32_t frames) {
  if (starting_) Start();
  if (settingsChanged_) TakeSettings();
  // Checked after the settings are taken, so a call without buffers still brings pending changes
  // into effect.
  if (inLeft == nullptr || inRight == nullptr || outLeft == nullptr || outRight == nullptr) return;
  for (uint32_t done = 0, n = 0; done < frames; done += n) {
    n = std::min(frames - done, kChunkFrames);
    // The filters are exchanged only once the fade-out has reached zero, at the start of a chunk;
    // the rest of the chunk in which it got there stays silent.
    if (switchPending_ && switchGain_ == 0.0) {
      SwitchQuality(wantedQuality_.load(std::memory_order_relaxed));
      // SwitchQuality raises settingsChanged_ after the check above has passed, so the settings
      // must be taken again before the next chunk.
      TakeSettings();
    }
    ProcessChunk(inLeft + done, inRight + done, outLeft + done, outRight + done, n);
  }
  peakFrames_ += frames;
  if (peakFrames_ >= kMeterFrames) UpdateMeters();
}

void Instance::ChangeWord(int p, int32_t v) {
  // Quality is not set like other words, because changing it restarts the filters.
  if (p == hq) {
    RequestQuality(v);
    return;
  }
  if (live_.Get(p) == v) return;
  live_.Set(p, v);
  // Bypass is this instance's crossfade, not the module's.
  if (p != bypass) ApplyParameter(env_, 0, Params(), p);
  settingsChanged_ = true;
}

void Instance::RequestQuality(int32_t v) {
  wantedQuality_.store(v, std::memory_order_relaxed);
  // No sound is running before the first chunk, so the word is set at once and Start finds it in
  // place.
  if (starting_) {
    if (live_.Get(hq) != v) {
      live_.Set(hq, v);
      ApplyParameter(env_, 0, Params(), hq);
      settingsChanged_ = true;
    }
    return;
  }
  // Switching back during the fade-out just fades in again.
  switchPending_ = v != live_.Get(hq);
}

void Instance::SwitchQuality(int32_t v) {
  // The word is set first because Start derives the fade length from it.
  live_.Set(hq, v);
  Start();
  switchPending_ = false;
}

void Instance::Start() {
  ApplyParameter(env_, 0, Params(), -1);
  settingsChanged_ = true;
  const double rate = static_cast<double>(rate_);
  // Multiplied by itself over 20 ms, 960 frames at 48 kHz, this factor comes to about 0.01.
  trimCoefficient_ = std::exp(-4.6051702 / (0.02 * rate));
  const uint32_t fade = static_cast<uint32_t>(0.02 * rate);
  // At 48 kHz this is 960 frames, or 1920 with high quality on.
  fadeLength_ = live_.Get(hq) == 1 ? 2 * fade : fade;
  int32_t modes[8] = {};
  for (int band = 1; band <= 7; ++band) modes[band] = LiveWord(live_, ModeParam(band));
  PrepareForStart(process_, modes, derived_.trimTarget.load(std::memory_order_relaxed), 0);
  std::memset(dryLine_, 0, sizeof dryLine_);
  // Only a real start sets the gains outright, so bypass begins without a crossfade. A quality
  // switch comes here with starting_ false and must keep switchGain_, which ProcessChunk then
  // raises to 1 again.
  if (starting_) {
    enabledGain_ = live_.Get(bypass) == 0 ? 1.0 : 0.0;
    switchGain_ = 1.0;
    switchPending_ = false;
  }
  starting_ = false;
}

// The trim coefficient and fade length come from Start, which must have run before.
void Instance::TakeSettings() {
  BufferSettings& s = settings_;
  for (int band = 1; band <= 7; ++band) s.mode[band] = LiveWord(live_, ModeParam(band));
  s.monitor = LiveWord(live_, monitor);
  TakeBufferDesigns(Params(), s);
  s.trimCoefficient = trimCoefficient_;
  s.fadeLength = fadeLength_;
  settingsChanged_ = false;
}

// Peak meters that fall back slowly, so a host that reads them less often
// than it runs the plug-in still sees every peak. They take the peaks of 256
// frames or more at a time: at small blocks the logarithms would cost more
// than the filters, and no display follows faster.
void Instance::UpdateMeters() {
  // Scaled by the frames really gathered, so the speed does not depend on the block size: 480
  // frames at 48 kHz fall by 0.2 dB.
  const double fall = kMeterFallDbPerSecond * peakFrames_ / rate_;
  for (int c = 0; c < 2; ++c) {
    const float peak = Largest(_mm_max_ps(peaks_[c][0], peaks_[c][1]));
    // Silence has no logarithm and takes the floor; a peak of 0.5 gives about -6 dB.
    const double db = peak > 0.0f ? 20.0 * std::log10(static_cast<double>(peak)) : kMeterFloorDb;
    const double level = std::fmax(db, meterDb_[c] - fall);
    meterDb_[c] = static_cast<float>(std::fmin(std::fmax(level, kMeterFloorDb), kMeterCeilingDb));
    peaks_[c][0] = peaks_[c][1] = _mm_setzero_ps();
  }
  peakFrames_ = 0;
  publishedMeters_.store(PackLevels(meterDb_), std::memory_order_relaxed);
  // Raised after the levels are stored, with release order: a reader that sees the new stamp also
  // sees levels at least that new.
  meterStamp_.fetch_add(1, std::memory_order_release);
}

MeterReading Instance::Meters() const {
  // The stamp is read before the levels, the reverse of the order in UpdateMeters; the levels may
  // be newer than the stamp but not older.
  const uint32_t stamp = meterStamp_.load(std::memory_order_acquire);
  const uint64_t levels = publishedMeters_.load(std::memory_order_relaxed);
  return {
      {std::bit_cast<float>(static_cast<uint32_t>(levels)), std::bit_cast<float>(static_cast<uint32_t>(levels >> 32))},
      stamp};
}

AssignmentRecord Instance::Record() const {
  AssignmentRecord r;
  r.bypass = live_.Get(bypass);
  // The wanted quality, not the live one, so that a state saved during the fade-out keeps what was
  // asked for.
  r.hq = wantedQuality_.load(std::memory_order_relaxed);
  r.abSelect = live_.Get(abSelect);
  int32_t* active = r.abSelect != 0 ? r.memoryB : r.memoryA;
  int32_t* held = r.abSelect != 0 ? r.memoryA : r.memoryB;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) {
    active[p] = live_.Get(p);
    held[p] = heldMemory_[p].load(std::memory_order_relaxed);
  }
  return r;
}

PortlessWords Instance::PortlessWordsNow() const {
  PortlessWords w;
  // abSelect tells whose words heldMemory holds, A's when it is non-zero and B's otherwise, so the
  // two have to travel together.
  w.abSelect = live_.Get(abSelect);
  w.graphRange = live_.Get(graphRange);
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p)
    w.heldMemory[p] = heldMemory_[p].load(std::memory_order_relaxed);
  return w;
}

// Neither word reaches the sound: they are kept for the state and the editors.
void Instance::TakePortlessWords(const PortlessWords& w) {
  live_.Set(abSelect, w.abSelect);
  live_.Set(graphRange, w.graphRange);
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p)
    heldMemory_[p].store(w.heldMemory[p], std::memory_order_relaxed);
}

size_t Instance::SaveText(std::span<char> out) const { return FormatPresetText(Record(), out); }

bool Instance::RestoreText(std::span<const uint8_t> text, PresetStatus& status) {
  // Parsing starts from the present state, so words the text does not name keep their values, and
  // a refused text changes nothing because only this copy was written.
  AssignmentRecord r = Record();
  if (!ParsePresetText(text, r, status)) return false;
  int32_t before[kParamCount];
  for (int p = 0; p < kParamCount; ++p) before[p] = ReportedWord(p);
  const int32_t* active = r.abSelect != 0 ? r.memoryB : r.memoryA;
  const int32_t* held = r.abSelect != 0 ? r.memoryA : r.memoryB;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) heldMemory_[p].store(held[p], std::memory_order_relaxed);
  ChangeWord(abSelect, r.abSelect);
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) ChangeWord(p, active[p]);
  ChangeWord(bypass, r.bypass);
  wantedQuality_.store(r.hq, std::memory_order_relaxed);
  if (starting_) {
    RequestQuality(r.hq);
  } else {
    // A restore exchanges the quality at once instead of waiting for a fade-out, and drops a
    // switch still pending, since the live word now equals the wanted one.
    if (r.hq != live_.Get(hq)) SwitchQuality(r.hq);
    switchPending_ = false;
  }
  // One bit for each word whose reported value differs: words 3 and 5 give 8 + 32 = 40. This needs
  // kParamCount to be 64 at most.
  uint64_t changed = 0;
  for (int p = 0; p < kParamCount; ++p)
    if (ReportedWord(p) != before[p]) changed |= uint64_t{1} << p;
  // Added to the bits already set, so an earlier restore's changes are not lost.
  changed_.fetch_or(changed, std::memory_order_acq_rel);
  return true;
}

}  // namespace kv
