// Buffer processing through the entry points: what each band, mode, fade,
// trim and monitor setting does to real buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/HalfBand.h"
#include "dsp/SectionResponse.h"
#include "params/ParamTable.h"
#include "tests/fixtures/FakeHost.h"

namespace kv::test {
namespace {

constexpr double kTwoPi = 6.283185307179586;

std::vector<int32_t> Sine(double hz, uint32_t rate, size_t frames, double amplitude, double rightFactor = 1.0) {
  std::vector<int32_t> v(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    double s = amplitude * std::sin(kTwoPi * hz * static_cast<double>(i) / rate);
    v[2 * i] = static_cast<int32_t>(std::lround(s));
    v[2 * i + 1] = static_cast<int32_t>(std::lround(s * rightFactor));
  }
  return v;
}

// Amplitude of the component at `hz` in channel `ch` over frames [from, to).
double Amplitude(const std::vector<int32_t>& v, int ch, double hz, uint32_t rate, size_t from, size_t to) {
  double c = 0, s = 0;
  for (size_t i = from; i < to; ++i) {
    double ph = kTwoPi * hz * static_cast<double>(i) / rate;
    c += v[2 * i + ch] * std::cos(ph);
    s += v[2 * i + ch] * std::sin(ph);
  }
  return 2.0 * std::hypot(c, s) / static_cast<double>(to - from);
}

// A host at `rate` with one started assignment, high quality switched off.
struct Rig {
  FakeHost host;
  int32_t slot;
  explicit Rig(uint32_t rate, bool highQuality = false) : host(rate) {
    slot = host.Create(0);
    Assignment& a = host.module().slots[slot];
    a.live.Set(hq, highQuality ? 1 : 0);
    host.module().Apply(slot, -1);
    host.Start(slot);
  }
  Assignment& a() { return host.module().slots[slot]; }
  void Set(int p, const char* text) {
    host.Set(slot, 0, p, *TextToValue(p, text));
  }
  void Restart() { host.Start(slot); }
};

TEST(Processing, WithEveryBandOffTheOutputIsTheInputPlusTriangularDither) {
  Rig rig(96000);
  std::vector<int32_t> in(2 * 40000);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<int32_t>((i * 2654435761u) % 16000000) - 8000000;
  std::vector<int32_t> out = in;
  ASSERT_EQ(rig.host.Process(rig.slot, out), in.size() * 4);
  int counts[3] = {};
  for (size_t i = 0; i < in.size(); ++i) {
    int d = out[i] - in[i];
    ASSERT_GE(d, -1);
    ASSERT_LE(d, 1);
    ++counts[d + 1];
  }
  EXPECT_NEAR(counts[0] / double(in.size()), 0.125, 0.01);
  EXPECT_NEAR(counts[2] / double(in.size()), 0.125, 0.01);
}

// A stereo buffer of 32-bit samples, as a host hands it over, that holds no
// bytes: the byte count, the frames there and the meter queue stay as they
// are; a buffer of one frame makes the entry the empty one did not.
TEST(Processing, AZeroByteBufferReturnsAtOnceWithoutAMeterEntry) {
  Rig rig(96000);
  std::vector<int32_t> frame = {4000000, -4000000};
  int32_t l, r;
  EXPECT_EQ(rig.host.ProcessBytes(rig.slot, frame.data(), 0, 1000), 0u);
  EXPECT_EQ(frame, (std::vector<int32_t>{4000000, -4000000}));
  EXPECT_FALSE(rig.a().meter.TakeDue(0xFFFFFFF0u, l, r));
  EXPECT_EQ(rig.host.ProcessBytes(rig.slot, frame.data(), 8, 2000), 8u);
  ASSERT_TRUE(rig.a().meter.TakeDue(0xFFFFFFF0u, l, r));
  EXPECT_GT(l, 0);
}

TEST(Processing, ASinesLevelThroughAPeakMatchesTheDesignedResponse) {
  for (uint32_t rate : {44100u, 48000u, 96000u}) {
    Rig rig(rate);
    rig.Set(b4Gain, "6.00");
    rig.Set(b4Freq, "1k0");
    rig.Set(b4Width, "1.0");
    rig.Set(b4Mode, "LR");
    rig.Restart();  // no crossfade: the band is fully in from the first frame
    for (double hz : {20.0, 100.0, 700.0, 1000.0, 1500.0, 5000.0, 20000.0}) {
      const size_t n = rate;
      std::vector<int32_t> v = Sine(hz, rate, n, 1 << 21);
      rig.host.Process(rig.slot, v);
      double measured = 20 * std::log10(Amplitude(v, 0, hz, rate, n / 2, n) / (1 << 21));
      double designed = 20 * std::log10(std::abs(DigitalResponse(rig.a().coefficients.Section(4).digital,
                                                                  kTwoPi * hz / rate)));
      EXPECT_NEAR(measured, designed, 0.01) << rate << " Hz rate, " << hz << " Hz";
      // What the settings ask for, whatever the design computes.
      if (hz == 1000.0) {
        EXPECT_NEAR(measured, 6.0, 0.01) << rate << " Hz rate, at the centre";
      }
      EXPECT_NEAR(Amplitude(v, 1, hz, rate, n / 2, n), Amplitude(v, 0, hz, rate, n / 2, n), 1.0);
    }
  }
}

TEST(Processing, ChannelModesFilterOnlyTheirSignal) {
  // A -18 dB peak at the test tone: the filtered signal drops to about 1/8.
  struct Case {
    const char* mode;
    double leftGain, rightGain;  // on a tone of (1, 0.5) left/right
  } cases[] = {
      {"LR", 0.126, 0.126},
      {"L", 0.126, 1.0},
      {"R", 1.0, 0.126},
      // Mid 0.75 and side 0.25: filtering one leaves the other.
      {"M", (0.75 * 0.126 + 0.25) / 1.0, (0.75 * 0.126 - 0.25) / 0.5},
      {"S", (0.75 + 0.25 * 0.126) / 1.0, (0.75 - 0.25 * 0.126) / 0.5},
  };
  for (const Case& c : cases) {
    Rig rig(96000);
    rig.Set(b3Gain, "-18.00");
    rig.Set(b3Freq, "1k0");
    rig.Set(b3Width, "0.5");
    rig.Set(b3Mode, c.mode);
    rig.Restart();
    std::vector<int32_t> v = Sine(1000.0, 96000, 48000, 1 << 21, 0.5);
    rig.host.Process(rig.slot, v);
    double l = Amplitude(v, 0, 1000.0, 96000, 24000, 48000) / (1 << 21);
    double r = Amplitude(v, 1, 1000.0, 96000, 24000, 48000) / (1 << 21) / 0.5;
    EXPECT_NEAR(l, std::fabs(c.leftGain), 0.01) << c.mode;
    EXPECT_NEAR(r, std::fabs(c.rightGain), 0.01) << c.mode;
  }
}

TEST(Processing, MonitorSelectsWhatBothOutputsCarry) {
  struct Case {
    const char* monitor;
    int32_t left, right;  // for the input frame (4000, 1000)
  } cases[] = {{"All", 4000, 1000}, {"LR", 4000, 1000}, {"L", 4000, 4000},
               {"R", 1000, 1000},   {"M", 2500, 2500},  {"S", 1500, 1500}};
  for (const Case& c : cases) {
    Rig rig(96000);
    rig.Set(monitor, c.monitor);
    std::vector<int32_t> v(2000);
    for (size_t i = 0; i < v.size(); i += 2) v[i] = 4000, v[i + 1] = 1000;
    rig.host.Process(rig.slot, v);
    for (size_t i = 0; i < v.size(); i += 2) {
      ASSERT_NEAR(v[i], c.left, 1) << c.monitor;
      ASSERT_NEAR(v[i + 1], c.right, 1) << c.monitor;
    }
  }
}

TEST(Processing, SwitchingABandFadesOver20msBothWays) {
  Rig rig(48000);
  Assignment& a = rig.a();
  // A band that scales by a constant: a peak section forced to 0.5 x.
  rig.Set(b4Gain, "-18.00");
  EXPECT_EQ(rig.host.module().fadeLength.load(), 960u);
  FilterSection half = a.coefficients.Section(kB4);
  half.digital = {0.5, 0, 0, 0, 0};
  a.coefficients.Store(kB4, half, a.live.Get(hq));
  const int32_t x = 1 << 20;
  std::vector<int32_t> v(2 * 1000, x);
  rig.host.module().slots[rig.slot].live.Set(b4Mode, 1);
  a.process.RequestFadeRestart(4);  // what applying the mode word does
  rig.host.Process(rig.slot, v);
  // Frame i has h = (960 - i) / 960 of dry: x * (0.5 + 0.5 h).
  for (size_t i = 0; i < 1000; ++i) {
    double h = i < 960 ? (960.0 - i) / 960.0 : 0.0;
    ASSERT_NEAR(v[2 * i], x * (0.5 + 0.5 * h), 1.5) << i;
  }
  EXPECT_EQ(a.process.activeMode[4], 1);
  // Off again: from filtered back to dry, then the band is skipped.
  a.live.Set(b4Mode, 0);
  a.process.RequestFadeRestart(4);
  std::fill(v.begin(), v.end(), x);
  rig.host.Process(rig.slot, v);
  for (size_t i = 0; i < 1000; ++i) {
    double h = i < 960 ? 1.0 - (960.0 - i) / 960.0 : 1.0;
    ASSERT_NEAR(v[2 * i], x * (0.5 + 0.5 * h), 1.5) << i;
  }
  EXPECT_EQ(a.process.fadeCounter[4], 0u);
}

TEST(Processing, TrimGlidesToItsTargetWithinTwentyMilliseconds) {
  Rig rig(48000);
  rig.Set(trim, "-12.50");  // applied after the start: the gain glides
  const int32_t x = 1 << 21;
  std::vector<int32_t> v(2 * 2000, x);
  rig.host.Process(rig.slot, v);
  const double target = std::exp(-12.5 * 0.115129254);
  auto remaining = [&](size_t frame) { return (v[2 * frame] / double(x) - target) / (1.0 - target); };
  // The difference falls by 1 % per 20 ms (960 frames): 10 % after 480.
  EXPECT_NEAR(remaining(479), 0.1, 0.002);
  // Once within 0.01 of the target it snaps there, shortly before 960 frames.
  EXPECT_GT(remaining(850), 0.005);
  EXPECT_NEAR(v[2 * 959], x * target, 1.5);
  EXPECT_NEAR(v[2 * 1999], x * target, 1.5);
}

// The settings an assignment keeps between buffers take a redesign or a trim
// change made after some buffers at the very next one.
TEST(Processing, AChangeAfterSomeBuffersReachesTheNextBuffer) {
  Rig rig(48000);
  rig.Set(b4Mode, "LR");
  std::vector<int32_t> v(2 * 32, 1000);
  for (int buffer = 0; buffer < 4; ++buffer) rig.host.Process(rig.slot, v);
  const BufferSettings& kept = rig.a().kept.settings;
  const DigitalCoefficients before = kept.sections[kB4];

  rig.Set(b4Gain, "-9.00");
  const DigitalCoefficients& designed = rig.a().coefficients.Section(kB4).digital;
  ASSERT_NE(designed, before);
  rig.host.Process(rig.slot, v);
  EXPECT_EQ(kept.sections[kB4], designed);

  rig.Set(trim, "-6.00");
  rig.host.Process(rig.slot, v);
  EXPECT_EQ(kept.trimTarget, rig.a().derived.trimTarget.load());
  EXPECT_LT(kept.trimTarget, 0.6);
}

TEST(Processing, AssignmentsDrawInterleavedFromOneNoiseSource) {
  Rig rig(96000);
  int32_t second = rig.host.Create(1);
  rig.host.module().slots[second].live.Set(hq, 0);
  rig.host.module().Apply(second, -1);
  rig.host.Start(second);
  rig.host.module().NoiseSource().Seed(5489);
  std::vector<int32_t> a(8, 0), b(8, 0);
  rig.host.Process(rig.slot, a);
  rig.host.Process(second, b);
  Dither reference;
  reference.Seed(5489);
  uint32_t values[16];
  for (uint32_t& v : values) v = reference.Next24();
  // Zero input: each sample is floor((R - Q + 2^23) / 2^24) with Q the previous draw.
  auto expected = [](uint32_t fresh, uint32_t prev) {
    return static_cast<int32_t>((static_cast<int64_t>(fresh) - prev + 8388608) >> 24);
  };
  EXPECT_EQ(a[2], expected(values[2], values[0]));
  EXPECT_EQ(a[3], expected(values[3], values[1]));
  EXPECT_EQ(b[2], expected(values[10], values[8]));
  EXPECT_EQ(b[7], expected(values[15], values[13]));
}

TEST(Processing, HighQualityDropsTheDecimatorsDelayAfterAStart) {
  Rig rig(48000, true);
  EXPECT_EQ(rig.host.module().fadeLength.load(), 1920u);
  const int32_t height = 1 << 22;
  std::vector<int32_t> first(2 * 67, 0);
  first[0] = first[1] = height;
  EXPECT_EQ(rig.host.Process(rig.slot, first), 0u);  // 67 frames: all dropped
  std::vector<int32_t> next(2 * 100, 0);
  EXPECT_EQ(rig.host.Process(rig.slot, next), 800u);
  // Input frame k comes out as 2 h[266 - 2k] A; frames 0..66 were dropped.
  for (int k = 67; k < 134; ++k) {
    double want = 2.0 * HalfBandTap(266 - 2 * k) * height;
    ASSERT_NEAR(next[2 * (k - 67)], want, 1.5) << k;  // dither and rounding
  }
  EXPECT_NEAR(next[0], 0.6362332629541413 * height, 1.5);
}

// The decimator's history moves back to the front of its line now and then;
// impulses 300 frames apart, in buffers of several sizes, meet those moves at
// many points of their responses, and every response stays whole.
TEST(Processing, HighQualityImpulseResponsesHoldWhereverTheHistoryMoves) {
  const int32_t height = 1 << 22;
  const uint32_t latency = 67, frames = 3000 + latency;
  std::vector<int32_t> input(2 * frames, 0);
  for (uint32_t p = 50; p < 3000; p += 300) input[2 * p] = input[2 * p + 1] = height;
  for (uint32_t buffer : {32u, 100u, 256u, 700u}) {
    Rig rig(48000, true);
    std::vector<int32_t> output;
    for (uint32_t at = 0; at < frames; at += buffer) {
      std::vector<int32_t> v(input.begin() + 2 * at, input.begin() + 2 * std::min(frames, at + buffer));
      v.resize(rig.host.Process(rig.slot, v) / 4);
      output.insert(output.end(), v.begin(), v.end());
    }
    ASSERT_EQ(output.size(), 2 * (frames - latency)) << buffer;
    for (uint32_t m = 0; m < frames - latency; ++m) {
      // Input frame p reaches output m + latency as 2 h[266 - 2k] A, k = m + latency - p.
      const uint32_t since = m + latency - 50, k = since % 300;
      const bool reached = m + latency >= 50 && since / 300 < 10 && k <= 133;
      const double want = reached ? 2.0 * HalfBandTap(266 - 2 * k) * height : 0.0;
      ASSERT_NEAR(output[2 * m], want, 1.5) << buffer << " frames a buffer, output " << m;
      ASSERT_NEAR(output[2 * m + 1], want, 1.5) << buffer << " frames a buffer, output " << m;
    }
  }
}

TEST(Processing, HighQualityPassesSinesBelowTheBandEdgeUnchanged) {
  Rig rig(48000, true);
  for (double hz : {100.0, 5000.0, 20000.0}) {
    std::vector<int32_t> v = Sine(hz, 48000, 48000, 1 << 22);
    rig.host.Process(rig.slot, v);
    double level = 20 * std::log10(Amplitude(v, 0, hz, 48000, 12000, 36000) / (1 << 22));
    EXPECT_NEAR(level, 0.0, 0.001) << hz;
  }
}

}  // namespace
}  // namespace kv::test
