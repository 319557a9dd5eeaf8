// The audio-thread contract: any block size gives the same output, run()
// never allocates whatever the ports do, every enumeration value runs, and
// bypass and quality changes are free of clicks.
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>

#include <cmath>
#include <limits>

#include "lv2/EditorMessages.h"
#include "lv2/PortMapping.h"
#include "lv2/PortTable.h"
#include "params/ParamTable.h"
#include "tests/fixtures/Allocations.h"
#include "tests/lv2/LilvHost.h"
#include "tests/lv2/Signals.h"

namespace kv {
namespace {

constexpr uint32_t kRate = 48000;
// Settings that put all seven bands to work. One test appends a second hq assignment to this text
// and relies on the later one taking effect.
constexpr char kBusy[] =
    "b1Mode=M b1Freq=35 b1Slope=48 b2Mode=LR b2Type=shelf b2Gain=4.00 b3Mode=S b3Gain=-6.00 b4Mode=L "
    "b4Gain=9.00 b5Mode=R b5Type=peak b5Gain=3.25 b6Mode=LR b6Gain=-2.00 b7Mode=LR b7Freq=15k0 b7Slope=24 "
    "trim=-1.75 hq=on";

// Runs the signal through a fresh instance, with the given block sizes repeated in turn until the
// input is used up. The channels are split first and then processed in place, so input and output
// share their buffers.
std::vector<float> Render(test::LilvHost& host, const std::vector<float>& in, const std::vector<uint32_t>& blocks) {
  test::Lv2Instance lv2(host, kRate);
  test::SetPorts(lv2, kBusy);
  const size_t frames = in.size() / 2;
  std::vector<float> l(frames), r(frames);
  for (size_t i = 0; i < frames; ++i) l[i] = in[2 * i], r[i] = in[2 * i + 1];
  for (size_t done = 0, b = 0; done < frames; ++b) {
    // The last block is cut to what is left. With sizes 1, 8192, 7, 300, 2 and 20000 frames, two
    // full rounds make 17004, one more frame follows, and the next 8192 shrinks to 2995.
    const size_t n = std::min<size_t>(blocks[b % blocks.size()], frames - done);
    lv2.Process(l.data() + done, r.data() + done, l.data() + done, r.data() + done, n, static_cast<uint32_t>(n));
    done += n;
  }
  std::vector<float> out(in.size());
  for (size_t i = 0; i < frames; ++i) out[2 * i] = l[i], out[2 * i + 1] = r[i];
  return out;
}

TEST(Lv2RealTime, AnyBlockSizeGivesTheSameOutput) {
  test::LilvHost host;
  const std::vector<float> in = test::ToFloat(test::TestSignal24(20000, kRate));
  const std::vector<float> reference = Render(host, in, {8192});
  for (const std::vector<uint32_t>& blocks :
       std::vector<std::vector<uint32_t>>{{1}, {31}, {256}, {4096}, {1, 8192, 7, 300, 2}}) {
    SCOPED_TRACE(blocks.front());
    // Compared without tolerance, so anything that advances per block instead of per frame shows
    // up.
    EXPECT_EQ(Render(host, in, blocks), reference);
  }
}

TEST(Lv2RealTime, RunAllocatesNothing) {
  test::LilvHost host;
  test::Lv2Instance lv2(host, kRate);
  const std::vector<float> noise = test::ToFloat(test::TestSignal24(8192, kRate));
  std::vector<float> l(8192), r(8192);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // An editor's messages: its words, or a request to hear the plug-in's.
  const EditorUris uris(host.MapFeature());
  LV2_Atom_Forge forge;
  lv2_atom_forge_init(&forge, host.MapFeature());
  alignas(8) uint8_t message[kEditorMessageBytes];
  PortlessMessage words;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) words.words.heldMemory[p] = Info(p).defaultValue;
  // Resolve every port pointer before counting (lilv looks symbols up).
  std::vector<float*> ports;
  for (int k = 0; k < kPortCount; ++k)
    ports.push_back(PortAt(k).role == PortRole::AudioIn || PortAt(k).role == PortRole::AudioOut
                        ? nullptr
                        : &lv2.Control(PortAt(k).symbol));
  test::CountAllocations(true);
  const uint32_t blocks[] = {1, 7, 256, 1000, 8192, 31, 4096};
  for (int round = 0; round < 40; ++round) {
    // A different word, value and block every round: designs, mode fades,
    // quality switches, bypass, dither, values out of range and NaN.
    for (int k = 0; k < kPortCount; ++k) {
      if (ports[k] == nullptr || PortAt(k).role == PortRole::Latency || PortAt(k).role == PortRole::Meter) continue;
      if ((k + round) % 5 != 0) continue;
      const float choices[] = {0.0f, 1.0f, 3.0f, 50.0f, 2500.0f, -30.0f, nan, 0.5f};
      *ports[k] = choices[(k * 3 + round) % 8];
    }
    lv2_atom_forge_set_buffer(&forge, message, sizeof message);
    words.words.graphRange = round % 3;
    words.serial = static_cast<uint32_t>(round);
    ASSERT_TRUE(round % 2 == 0 ? ForgeRequest(forge, uris) : ForgePortlessWords(forge, uris, words));
    lv2.Post(reinterpret_cast<const LV2_Atom*>(message));
    const uint32_t n = blocks[round % 7];
    for (uint32_t i = 0; i < n; ++i) l[i] = noise[2 * i], r[i] = noise[2 * i + 1];
    lv2.Process(l.data(), r.data(), l.data(), r.data(), n, n);
  }
  test::CountAllocations(false);
  EXPECT_EQ(test::AllocationsCounted(), 0);
  EXPECT_EQ(lv2.TakeHeard().size(), 40u) << "every message answered";
}

// Every value of every enumeration, in both qualities: finite, bounded
// output, and the latency the quality has.
TEST(Lv2RealTime, EveryEnumerationValueRuns) {
  test::LilvHost host;
  const std::vector<float> in = test::ToFloat(test::TestSignal24(4096, kRate));
  for (int k = 0; k < kPortCount; ++k) {
    const PortInfo& port = PortAt(k);
    if (port.role != PortRole::Word) continue;
    const ParamInfo& info = Info(port.word);
    const bool enumeration =
        info.kind == ParamKind::Mode || info.kind == ParamKind::Type ||
        (info.kind == ParamKind::Table && (info.table == ValueTable::Slope || info.table == ValueTable::Channel));
    if (!enumeration) continue;
    for (int32_t v = info.minimum; v <= info.maximum; ++v) {
      for (const char* quality : {"hq=off", "hq=on"}) {
        SCOPED_TRACE(std::string(port.symbol) + "=" + ValueToText(port.word, v) + " " + quality);
        // A new instance for each combination keeps the signal history and fades of one value from
        // reaching the next.
        test::Lv2Instance lv2(host, kRate);
        test::SetPorts(lv2, std::string(kBusy) + " " + quality);
        // Set after SetPorts() so that it overrides whatever kBusy gave this port.
        lv2.Control(port.symbol) = static_cast<float>(PortValueOfWord(port.word, v));
        float peak = 0.0f;
        // std::fmax() ignores a NaN argument, so a NaN sample would leave the peak unchanged. Each
        // non-finite sample is therefore taken as 1e9, which is sure to break the limit of 8.
        for (float x : lv2.ProcessInterleaved(in, 512)) peak = std::fmax(peak, std::isfinite(x) ? std::fabs(x) : 1e9f);
        EXPECT_LT(peak, 8.0f);
        EXPECT_EQ(lv2.Control("latency"), std::string(quality) == "hq=on" ? 67.0f : 0.0f);
        EXPECT_GT(lv2.Control("meter_l"), -90.0f);
      }
    }
  }
}

// What each monitor setting puts on both outputs, in both qualities, for
// the frame (0.4, 0.1) with every band off.
TEST(Lv2RealTime, MonitorSelectsWhatBothOutputsCarry) {
  test::LilvHost host;
  struct Case {
    const char* monitor;
    float left, right;
  } cases[] = {{"All", 0.4f, 0.1f}, {"LR", 0.4f, 0.1f}, {"L", 0.4f, 0.4f},
               {"R", 0.1f, 0.1f},   {"M", 0.25f, 0.25f}, {"S", 0.15f, 0.15f}};
  std::vector<float> in(2 * 1000);
  for (size_t i = 0; i < in.size(); i += 2) in[i] = 0.4f, in[i + 1] = 0.1f;
  for (const Case& c : cases)
    for (const char* quality : {"hq=off", "hq=on"}) {
      SCOPED_TRACE(std::string(c.monitor) + " " + quality);
      test::Lv2Instance lv2(host, kRate);
      test::SetPorts(lv2, std::string("monitor=") + c.monitor + " " + quality);
      const std::vector<float> out = lv2.ProcessInterleaved(in, 256);
      // From where the decimator has settled on the constant input.
      for (size_t i = 2 * 300; i < out.size(); i += 2) {
        ASSERT_NEAR(out[i], c.left, 1e-5) << i / 2;
        ASSERT_NEAR(out[i + 1], c.right, 1e-5) << i / 2;
      }
    }
}

// High quality delays by 66.5 frames and reports 67: an impulse comes out
// symmetric about the point between frames 66 and 67.
TEST(Lv2RealTime, HighQualityDelayIsHalfAFrameBelowTheReport) {
  test::LilvHost host;
  test::Lv2Instance lv2(host, kRate);
  lv2.Control("hq") = 1.0f;
  std::vector<float> in(2 * 400, 0.0f);
  in[0] = in[1] = 0.5f;
  const std::vector<float> out = lv2.ProcessInterleaved(in, 256);
  EXPECT_EQ(lv2.Control("latency"), static_cast<float>(kHqLatencyFrames));
  // When the two middle samples are equal, the strict comparison keeps the earlier one, so frame
  // 66 is expected and not 67.
  size_t largest = 0;
  for (size_t f = 0; f < 400; ++f)
    if (std::fabs(out[2 * f]) > std::fabs(out[2 * largest])) largest = f;
  EXPECT_EQ(largest, 66u);
  // Mirrors about 66.5: k = 0 compares frames 66 and 67, and k = 66 compares frames 0 and 133.
  for (size_t k = 0; k <= 66; ++k) ASSERT_FLOAT_EQ(out[2 * (66 - k)], out[2 * (67 + k)]) << k;
  EXPECT_NEAR(out[2 * 67], 0.5 * 0.6362332629541413, 1e-7);
}

TEST(Lv2RealTime, RateOutsideTheModulesIsRefusedWithAMessage) {
  test::LilvHost host;
  // No instance comes of this rate, so only Valid() is asked of the object, and the reason is read
  // from the host's log.
  test::Lv2Instance lv2(host, 4000);
  EXPECT_FALSE(lv2.Valid());
  EXPECT_NE(host.log.find("4000 Hz is outside the 8000..768000 Hz"), std::string::npos) << host.log;
}

TEST(Lv2RealTime, NaNPortValueIsIgnored) {
  test::LilvHost host;
  test::Lv2Instance lv2(host, kRate);
  std::vector<float> silence(64, 0.0f);
  lv2.Control("b4Gain") = 6.0f;
  // 64 interleaved values are 32 frames, one block. This run lets the plug-in take the 6 dB before
  // the port turns to NaN.
  lv2.ProcessInterleaved(silence, 32);
  lv2.Control("b4Gain") = std::numeric_limits<float>::quiet_NaN();
  lv2.ProcessInterleaved(silence, 32);
  // Read through the saved state, which shows the word the plug-in holds and not the port's value.
  EXPECT_NE(lv2.SettingsText().find("b4Gain = 6.00"), std::string::npos);
}

constexpr double kToneStep = 0.1309;  // radians a frame: 1 kHz at 48 kHz
constexpr size_t kPeriod = 48;        // frames of one of its periods

// The largest step between neighbouring frames of the left channel of
// [from, to), as a share of the largest step a sine of the local level
// takes (the level: the largest magnitude within a period either side).
// A click, a phase jump or a cut steps beyond 1.
double WorstStepForTheLevel(const std::vector<float>& x, size_t from, size_t to) {
  const size_t frames = x.size() / 2;
  double worst = 0;
  for (size_t i = from + 1; i < to; ++i) {
    double level = 0;
    for (size_t k = i - std::min(i, kPeriod); k <= std::min(frames - 1, i + kPeriod); ++k)
      level = std::fmax(level, std::fabs(x[2 * k]));
    const double step = std::fabs(x[2 * i] - x[2 * (i - 1)]);
    if (step > 1e-6) worst = std::fmax(worst, step / (2 * std::sin(kToneStep / 2) * level));
  }
  return worst;
}

// The largest change of the left channel's peak from one period to the
// next over [from, to), as a share of `level`. A fade of 20 ms moves it by
// a twentieth a period; a dropout, by all of it at once.
double WorstLevelChange(const std::vector<float>& x, size_t from, size_t to, double level) {
  double worst = 0, previous = -1;
  for (size_t p = from; p + kPeriod <= to; p += kPeriod) {
    double peak = 0;
    for (size_t k = p; k < p + kPeriod; ++k) peak = std::fmax(peak, std::fabs(x[2 * k]));
    if (previous >= 0) worst = std::fmax(worst, std::fabs(peak - previous) / level);
    previous = peak;
  }
  return worst;
}

// Bypass fades to the dry signal (delayed by the reported latency) and
// back; a quality change, made while the band is fully in, fades out and in
// again at the other rate. Every step stays within what a sine of the local
// level takes, and the level never drops at once.
TEST(Lv2RealTime, BypassAndQualityChangesAreClickFree) {
  test::LilvHost host;
  const size_t frames = 52000;
  std::vector<float> in(2 * frames);
  for (size_t i = 0; i < frames; ++i) in[2 * i] = in[2 * i + 1] = static_cast<float>(0.25 * std::sin(kToneStep * i));
  for (const float quality : {0.0f, 1.0f}) {
    SCOPED_TRACE(quality == 1.0f ? "hq=on" : "hq=off");
    test::Lv2Instance lv2(host, kRate);
    test::SetPorts(lv2, "b4Mode=LR b4Freq=1k0 b4Gain=12.00");
    lv2.Control("hq") = quality;
    const size_t latency = quality == 1.0f ? 67 : 0;
    std::vector<float> out(2 * frames);
    auto run = [&](size_t from, size_t to) {
      const std::vector<float> part(in.begin() + 2 * from, in.begin() + 2 * to);
      const std::vector<float> y = lv2.ProcessInterleaved(part, 256);
      std::copy(y.begin(), y.end(), out.begin() + 2 * from);
    };
    run(0, 12000);
    lv2.Control("enabled") = 0.0f;
    run(12000, 20000);
    lv2.Control("enabled") = 1.0f;
    // Off the tone's zero crossings, where a jump would be small.
    run(20000, 30011);
    lv2.Control("hq") = 1.0f - quality;
    run(30011, 40023);
    lv2.Control("hq") = quality;
    run(40023, 52000);

    double steady = 0;
    for (size_t i = 6000; i < 12000; ++i) steady = std::fmax(steady, std::fabs(out[2 * i]));
    EXPECT_NEAR(steady, 1.0, 0.02) << "a +12 dB peak on the tone";
    for (size_t i = 14000; i < 20000; ++i) ASSERT_EQ(out[2 * i], in[2 * (i - latency)]) << "fully bypassed";
    // Without the fade-out the switch steps 7 to 9 times as hard, and the
    // level falls by half or all of it within a period.
    EXPECT_LE(WorstStepForTheLevel(out, 6000, frames), 1.25);
    EXPECT_LE(WorstLevelChange(out, 6000, frames, steady), 0.15);
  }
}

}  // namespace
}  // namespace kv
