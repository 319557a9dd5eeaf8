// The fast buffer processor against the reference, bit for bit: the samples,
// the delivered byte counts, the whole processing state and the noise
// source's position after every buffer, over configurations whose settings
// change at random between buffers of 1 to 4096 frames, with every kernel
// table the build has. The float processor the other formats run, with a
// dither source, against the same reference in the same way; without one,
// within the dither's and the float's steps of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dsp/BufferProcessor.h"
#include "dsp/FilterDesign.h"
#include "dsp/FloatProcessor.h"
#include "dsp/Kernels.h"

namespace kv {
namespace {

bool SameBits(const void* a, const void* b, size_t bytes) { return std::memcmp(a, b, bytes) == 0; }

// a: the fast path's state, b: the reference's.
::testing::AssertionResult SameState(const ProcessState& a, const ProcessState& b) {
  auto differs = [](const char* what) { return ::testing::AssertionFailure() << what << " differs"; };
  if (!SameBits(a.sections, b.sections, sizeof a.sections)) return differs("section states");
  if (!SameBits(a.fadeCounter, b.fadeCounter, sizeof a.fadeCounter)) return differs("fadeCounter");
  if (!SameBits(a.activeMode, b.activeMode, sizeof a.activeMode)) return differs("activeMode");
  if (!SameBits(a.fadeRestartsTaken, b.fadeRestartsTaken, sizeof a.fadeRestartsTaken))
    return differs("taken fade restarts");
  if (!SameBits(&a.trimCurrent, &b.trimCurrent, sizeof a.trimCurrent)) return differs("trimCurrent");
  if (a.ditherPrevLeft != b.ditherPrevLeft || a.ditherPrevRight != b.ditherPrevRight)
    return differs("previous dither values");
  if (a.latencyCount != b.latencyCount || a.latencyLimit != b.latencyLimit) return differs("latency count");
  // The fast path's history window against the reference's rings, oldest first.
  for (int k = 0; k < kHalfBandTaps; ++k)
    if (!SameBits(a.history[a.historyEnd - kHalfBandTaps + k], b.ring[(b.ringPosition + k) % kHalfBandTaps],
                  sizeof a.history[0]))
      return differs("history");
  return ::testing::AssertionSuccess();
}

struct Config {
  const char* name;
  int32_t mode[8];  // bands 1..7
  int32_t b1Slope, b7Slope, monitor, hq;
  bool fadingAtStart;   // every band's fade restarted before the first buffer
  bool changeSettings;  // designs, modes with fades, slopes and trim change between buffers
  bool changeMonitor;
  bool switchHq;        // hq switched while running, without a new start
};

constexpr int32_t LR = 1, L = 2, R = 3, M = 4, S = 5;

const Config kConfigs[] = {
    {"all off", {0, 0, 0, 0, 0, 0, 0, 0}, 1, 1, 0, 0, false, false, false, false},
    {"all off, hq", {0, 0, 0, 0, 0, 0, 0, 0}, 1, 1, 0, 1, false, false, false, false},
    {"five peaks LR", {0, 0, LR, LR, LR, LR, LR, 0}, 1, 1, 0, 0, false, false, false, false},
    {"five peaks LR, hq", {0, 0, LR, LR, LR, LR, LR, 0}, 1, 1, 0, 1, false, false, false, false},
    {"seven LR, 12 dB", {0, LR, LR, LR, LR, LR, LR, LR}, 1, 1, 0, 0, false, true, false, false},
    {"seven LR, 48 dB", {0, LR, LR, LR, LR, LR, LR, LR}, 3, 3, 0, 0, false, false, false, false},
    {"seven LR, 48 dB, hq", {0, LR, LR, LR, LR, LR, LR, LR}, 3, 3, 0, 1, false, true, false, false},
    {"M and S", {0, M, S, M, S, M, S, M}, 2, 3, 0, 0, false, false, false, false},
    {"M and S, hq", {0, S, M, S, M, S, M, S}, 3, 2, 0, 1, false, false, false, false},
    {"L and R", {0, L, R, L, R, L, R, L}, 3, 0, 0, 0, false, false, false, false},
    {"every mode", {0, LR, L, R, M, S, LR, M}, 2, 3, 0, 1, false, false, false, false},
    {"fades in progress", {0, LR, L, 0, M, S, R, LR}, 3, 1, 0, 0, true, true, false, false},
    {"fades in progress, hq", {0, LR, L, 0, M, S, R, LR}, 1, 3, 0, 1, true, true, false, false},
    {"monitor modes", {0, LR, M, 0, S, L, R, 0}, 1, 1, 0, 0, false, false, true, false},
    {"monitor modes, hq", {0, LR, M, 0, S, L, R, 0}, 1, 1, 4, 1, false, false, true, false},
    {"hq switched while running", {0, LR, LR, M, S, LR, L, LR}, 2, 2, 0, 1, true, true, true, true},
    {"hq off at the start, switched on", {0, LR, 0, LR, 0, LR, 0, LR}, 1, 1, 0, 0, false, true, false, true},
};

constexpr double kStepsPerFullScale = 8388608.0;  // the float formats' 1.0 in 24-bit steps

class Rig {
 public:
  // withFloat: the float processor runs beside the fast one, on the same
  // words as floats (all exact in a float then).
  Rig(const Config& c, uint32_t seed, bool withFloat = false) : config_(c), withFloat_(withFloat), random_(seed) {
    for (int band = 1; band <= 7; ++band) s_.mode[band] = c.mode[band];
    s_.b1Slope = c.b1Slope, s_.b7Slope = c.b7Slope, s_.monitor = c.monitor, s_.hq = c.hq;
    const uint32_t rates[] = {44100, 48000, 96000};
    rate_ = rates[random_() % 3];
    s_.trimTarget = c.hq ? 2.0 : 1.0;
    s_.trimCoefficient = std::exp(-4.6051702 / (0.02 * rate_));
    s_.fadeLength = static_cast<uint32_t>(rate_ * 0.02) * (c.hq ? 2 : 1);
    for (int band = 1; band <= 7; ++band) Design(band);
    for (ProcessState* st : {&reference_, &fast_, &float_, &plain_}) {
      PrepareForStart(*st, s_.mode, s_.trimTarget, c.hq ? 536 : 0);
      st->ditherPrevLeft = 0x123456, st->ditherPrevRight = 0xABCDEF;
    }
    referenceNoise_.Seed(seed);
    fastNoise_.Seed(seed);
    floatNoise_.Seed(seed);
    if (c.fadingAtStart)
      for (int band = 1; band <= 7; ++band) RestartFade(band);
  }

  // One buffer through both processors, of `frames` frames or (0) a random
  // count; false after the first difference.
  bool Buffer(int index, uint32_t frames = 0) {
    Change();
    if (frames == 0) frames = FrameCount();
    uint32_t bytes = frames * 8;
    if (random_() % 4 == 0) bytes += random_() % 8;  // a trailing partial frame
    if (random_() % 16 == 0) bytes = random_() % 8;  // nothing, or less than a frame
    std::vector<int32_t> in = Input(frames + 1);
    std::vector<int32_t> viaReference = in, viaFast = in;
    // Every other run of eight buffers takes its settings from another object,
    // as from a host's copy per buffer, gone after it.
    const BufferSettings* s = &s_;
    if (index / 8 % 2 == 1) s = &(copy_ = s_);
    std::ostringstream where;
    where << config_.name << ", buffer " << index << " of " << bytes << " bytes, hq " << s_.hq << ", monitor "
          << s_.monitor;
    const uint32_t deliveredReference = ProcessBuffer(reference_, *s, referenceNoise_, viaReference.data(), bytes);
    const uint32_t deliveredFast = FastProcessBuffer(fast_, *s, fastNoise_, viaFast.data(), bytes);
    if (withFloat_ && bytes != 0) FloatBuffer(*s, in, viaReference, bytes / 8, deliveredReference, where.str());
    copy_ = BufferSettings{};
    EXPECT_EQ(deliveredFast, deliveredReference) << where.str();
    for (size_t i = 0; i < in.size(); ++i)
      if (viaFast[i] != viaReference[i]) {
        ADD_FAILURE() << where.str() << ": word " << i << " is " << viaFast[i] << ", not " << viaReference[i];
        return false;
      }
    EXPECT_TRUE(SameState(fast_, reference_)) << where.str();
    EXPECT_EQ(fastNoise_.Next24(), referenceNoise_.Next24()) << where.str() << ": noise source position";
    floatNoise_.Next24();  // in step with the reference's, which gave the check a value
    return !::testing::Test::HasFailure();
  }

 private:
  double Uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random_); }
  double Frequency() { return 20.0 * std::pow(1000.0, Uniform(0.0, 1.0)); }

  void Design(int band) {
    const double rate = rate_ * (s_.hq == 1 ? 2.0 : 1.0);
    if (band == 1 || band == 7) {
      const int slope = band == 1 ? s_.b1Slope : s_.b7Slope;
      CutSections cut = band == 1 ? DesignHighPass(slope, Frequency(), rate) : DesignLowPass(slope, Frequency(), rate);
      s_.sections[band == 1 ? kB1First : kB7First] = cut.first.digital;
      s_.sections[band == 1 ? kB1Repeated : kB7Repeated] = cut.repeated.digital;
      PairSections(s_);
      return;
    }
    const double gain = Uniform(-18.0, 18.0), width = Uniform(0.1, 4.0), freq = Frequency();
    FilterSection section;
    switch (random_() % 3) {
      case 0: section = DesignPeak(FilterSection{}, gain, freq, width, rate); break;
      case 1: section = DesignLowShelf(gain, freq, width, rate); break;
      default: section = DesignHighShelf(gain, freq, width, rate); break;
    }
    s_.sections[band] = section.digital;
    PairSections(s_);
  }

  void RestartFade(int band) {
    reference_.RequestFadeRestart(band);
    fast_.RequestFadeRestart(band);
    float_.RequestFadeRestart(band);
    plain_.RequestFadeRestart(band);
  }

  // The buffer's frames through the float processor, after the reference took
  // them: its delivered frames are the reference's samples as floats. The noise
  // sources' positions are compared on copies.
  void FloatBuffer(const BufferSettings& s, const std::vector<int32_t>& in, const std::vector<int32_t>& viaReference,
                   uint32_t frames, uint32_t deliveredReference, const std::string& where) {
    std::vector<float> channels[2], out[2];
    for (int c = 0; c < 2; ++c) {
      for (uint32_t i = 0; i < frames; ++i) channels[c].push_back(static_cast<float>(in[2 * i + c] / kStepsPerFullScale));
      out[c].assign(frames, -2.0f);
    }
    const uint32_t delivered = FloatProcessBuffer(float_, s, &floatNoise_, channels[0].data(), channels[1].data(),
                                                  out[0].data(), out[1].data(), frames);
    EXPECT_EQ(8 * delivered, deliveredReference) << where << ", float";
    for (uint32_t i = 0; i < delivered && i < frames; ++i)
      for (int c = 0; c < 2; ++c) {
        const float expected = static_cast<float>(viaReference[2 * i + c] / kStepsPerFullScale);
        if (!SameBits(&out[c][i], &expected, sizeof expected)) {
          ADD_FAILURE() << where << ", float: frame " << i << " channel " << c << " is " << out[c][i] << ", not "
                        << expected;
          return;
        }
      }
    EXPECT_TRUE(SameState(float_, reference_)) << where << ", float";
    // Without dither: the same values unquantised, so within the dither's
    // two steps and the rounding of either, where the samples do not saturate.
    FloatProcessBuffer(plain_, s, nullptr, channels[0].data(), channels[1].data(), out[0].data(), out[1].data(), frames);
    for (uint32_t i = 0; i < delivered && i < frames; ++i)
      for (int c = 0; c < 2; ++c) {
        const double sample = viaReference[2 * i + c], value = out[c][i] * kStepsPerFullScale;
        if (std::fabs(sample) < 2147483000.0 && !(std::fabs(value - sample) <= 2.0 + std::fabs(sample) / 8388608.0)) {
          ADD_FAILURE() << where << ", float without dither: frame " << i << " channel " << c << " is " << value
                        << " steps, not about " << sample;
          return;
        }
      }
    Dither floatNext = floatNoise_, referenceNext = referenceNoise_;
    EXPECT_EQ(floatNext.Next24(), referenceNext.Next24()) << where << ", float: noise source position";
  }

  // What parameter application may do between two buffers.
  void Change() {
    if (config_.changeSettings) {
      for (int n = random_() % 3; n > 0; --n) Design(1 + random_() % 7);
      if (random_() % 3 == 0) {
        const int band = 1 + random_() % 7;
        s_.mode[band] = random_() % 6;
        RestartFade(band);
      }
      if (random_() % 5 == 0) RestartFade(1 + random_() % 7);  // a mode set to what it was
      if (random_() % 8 == 0) s_.mode[1 + random_() % 7] = random_() % 6;  // taken at once, without a fade
      if (random_() % 6 == 0) (random_() % 2 ? s_.b1Slope : s_.b7Slope) = random_() % 4;
      if (random_() % 4 == 0) s_.trimTarget = Uniform(0.1, 8.0);
    }
    if (config_.changeMonitor) s_.monitor = random_() % 6;
    if (config_.switchHq && random_() % 4 == 0) {
      s_.hq = 1 - s_.hq;
      for (int band = 1; band <= 7; ++band) Design(band);
    }
  }

  uint32_t FrameCount() {
    switch (random_() % 9) {
      case 0: return 1 + random_() % 8;
      case 1: return 4096;
      case 2: return 60 + random_() % 20;  // around the 67 frames of the start
      case 3: return 256 * (1 + random_() % 4) + random_() % 3 - 1;  // around the processor's chunks
      case 4: return 128 + random_() % 12;  // around the 133.5 frames of the decimator's history
      default: return 1 + random_() % 4096;
    }
  }

  // Music-like levels, full-scale words beyond 24 bits (the samples then
  // saturate), or silence, where only the denormal guard stays.
  std::vector<int32_t> Input(uint32_t frames) {
    std::vector<int32_t> v(2 * frames);
    const int kind = random_() % 5;
    const double hz = Frequency(), phase = Uniform(0.0, 6.28318530717958);
    for (uint32_t i = 0; i < frames; ++i) {
      int32_t& l = v[2 * i];
      int32_t& r = v[2 * i + 1];
      switch (kind) {
        case 0: l = static_cast<int32_t>(random_() % 16777216) - 8388608, r = static_cast<int32_t>(random_() % 16777216) - 8388608; break;
        case 1:
          l = static_cast<int32_t>(random_()), r = static_cast<int32_t>(random_());
          if (withFloat_) l &= ~0xFF, r &= ~0xFF;  // 24 significant bits
          break;
        case 2: l = r = 0; break;
        default:
          l = static_cast<int32_t>(6000000.0 * std::sin(phase + 6.28318530717958 * hz * (time_ + i) / rate_));
          r = l / 3 + static_cast<int32_t>(random_() % 4096);
          break;
      }
    }
    time_ += frames;
    return v;
  }

  const Config& config_;
  const bool withFloat_;
  std::mt19937 random_;
  uint32_t rate_ = 48000;
  double time_ = 0;
  BufferSettings s_, copy_;
  ProcessState reference_, fast_, float_, plain_;  // plain_: float, without dither
  Dither referenceNoise_, fastNoise_, floatNoise_;
};

// Puts the table in use back when a test ends.
struct KernelChoice {
  const Kernels& before = ActiveKernels();
  ~KernelChoice() { UseKernels(before); }
};

// Every table the build has, and a note for each the processor cannot run.
std::vector<const Kernels*> KernelsToRun() {
  std::vector<const Kernels*> tables;
  for (const Kernels* kernels : BuiltKernels()) {
    if (kernels->runsOn(DetectCpu()))
      tables.push_back(kernels);
    else
      std::printf("no %s on this processor: its kernels are not run\n", kernels->name);
  }
  return tables;
}

TEST(FastPath, EqualsTheReferenceBitForBitWhateverChangesBetweenBuffers) {
  KernelChoice restore;
  for (const Kernels* kernels : KernelsToRun()) {
    UseKernels(*kernels);
    SCOPED_TRACE(kernels->name);
    for (const Config& c : kConfigs)
      for (uint32_t seed : {1u, 2u}) {
        Rig rig(c, seed);
        for (int buffer = 0; buffer < 40; ++buffer)
          if (!rig.Buffer(buffer)) return;
      }
  }
}

// Buffers of 1 to 40 frames in turn, around the lengths where a series of
// sections has no steady steps or ends on each of its remainders, with
// series of every length the kernels form.
TEST(FastPath, EqualsTheReferenceBitForBitInShortBuffers) {
  KernelChoice restore;
  for (const Kernels* kernels : KernelsToRun()) {
    UseKernels(*kernels);
    SCOPED_TRACE(kernels->name);
    for (const Config& c : kConfigs) {
      if (std::string(c.name).find(" LR") == std::string::npos) continue;
      Rig rig(c, 3);
      for (uint32_t frames = 1; frames <= 40; ++frames)
        if (!rig.Buffer(static_cast<int>(frames), frames)) return;
    }
  }
}

// The float processor of the other formats, requantising with a dither
// source, gives the reference's samples as floats, in buffers of any length,
// with the latency dropped in high-quality mode as the module drops it.
TEST(FloatPath, EqualsTheReferenceBitForBitWhateverChangesBetweenBuffers) {
  KernelChoice restore;
  for (const Kernels* kernels : KernelsToRun()) {
    UseKernels(*kernels);
    SCOPED_TRACE(kernels->name);
    for (const Config& c : kConfigs) {
      Rig rig(c, 4, true);
      for (int buffer = 0; buffer < 40; ++buffer)
        if (!rig.Buffer(buffer)) return;
    }
  }
}

// Each table is chosen exactly where the processor has what it needs and no
// wider table runs; a name picks a table only where it runs.
TEST(Kernels, DispatchTakesTheWidestTableTheProcessorRuns) {
  const CpuFeatures none, avx{.avx = true}, avx2{.avx = true, .avx2 = true},
      all{.avx = true, .avx2 = true, .avx512f = true};
  const struct {
    CpuFeatures features;
    const char* widest;
  } cases[] = {{none, "SSE2"}, {avx, "AVX"}, {avx2, "AVX2"}, {all, "AVX-512"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(ChooseKernels(c.features).name, c.widest);
    EXPECT_EQ(UsableKernelsNamed(c.widest, c.features), &ChooseKernels(c.features));
  }
  EXPECT_EQ(UsableKernelsNamed("avx-512", all), &ChooseKernels(all)) << "names in any case";
  EXPECT_EQ(UsableKernelsNamed("AVX-512", avx2), nullptr) << "a table the processor cannot run";
  EXPECT_EQ(UsableKernelsNamed("AVX3", all), nullptr);
  EXPECT_EQ(&ChooseKernels(none), &Sse2Kernels());
  EXPECT_EQ(BuiltKernels().size(), 4u) << "every build carries all four tables";
  const char* named = std::getenv("KARVELO_KERNELS");
  if (named == nullptr || UsableKernelsNamed(named, DetectCpu()) == nullptr)
    EXPECT_EQ(&ActiveKernels(), &ChooseKernels(DetectCpu()));
  else
    EXPECT_EQ(&ActiveKernels(), UsableKernelsNamed(named, DetectCpu()));
}

}  // namespace
}  // namespace kv
