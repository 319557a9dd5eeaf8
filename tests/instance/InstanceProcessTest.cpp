// The instance's processing: bit for bit the LV2 plug-in's on the same
// settings and changes, the latency it reports around quality changes, the
// meters' feed, and no allocation however the words change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "instance/HostParameters.h"
#include "instance/Instance.h"
#include "lv2/PluginInstance.h"
#include "lv2/PortMapping.h"
#include "lv2/PortTable.h"
#include "params/ParamTable.h"
#include "params/StartWords.h"
#include "tests/fixtures/Allocations.h"
#include "tests/instance/InstanceDriver.h"
#include "tests/lv2/LilvHost.h"
#include "tests/lv2/Signals.h"

namespace kv {
namespace {

// At this rate high quality starts on, so a scenario that doesn't name hq runs with it on.
constexpr uint32_t kRate = 48000;
constexpr char kBusy[] =
    "b1Mode=M b1Freq=35 b1Slope=48 b2Mode=LR b2Type=shelf b2Gain=4.00 b3Mode=S b3Gain=-6.00 b4Mode=L "
    "b4Gain=9.00 b5Mode=R b5Type=peak b5Gain=3.25 b6Mode=LR b6Gain=-2.00 b7Mode=LR b7Freq=15k0 b7Slope=24 "
    "trim=-1.75";

// Settings at the start and changes at frames along the way, in blocks of
// the sizes given in turn.
struct Change {
  // The earliest frame for the change: it is applied at the first block that starts at or after
  // it.
  size_t frame;
  const char* words;
};
struct Scenario {
  const char* name;
  const char* start;
  std::vector<Change> changes;
  std::vector<uint32_t> blocks;
};

const Scenario kScenarios[] = {
    {"busy", kBusy, {}, {256}},
    {"busy_hq", "hq=on", {}, {1000, 7}},
    {"bypass_toggled", kBusy, {{3000, "bypass=on"}, {4200, "bypass=off"}, {9000, "bypass=on"}}, {300}},
    {"quality_switched", kBusy, {{2000, "hq=on"}, {7000, "hq=off"}, {7100, "hq=on"}}, {512, 77}},
    {"bands_edited", kBusy, {{1500, "b4Mode=M b4Freq=2k0"}, {5000, "monitor=S b2Type=peak b1Mode=off"}}, {1, 4096, 31}},
};

// Each scenario is rendered twice, once by the instance and once by the LV2 plug-in, through the
// same Render, so both get the same words before the same blocks.
class InstanceSound : public ::testing::TestWithParam<Scenario> {};

// One run of a scenario; `set` takes words, `run` processes a block in place.
template <typename Set, typename Run>
test::Channels Render(const Scenario& s, Set set, Run run) {
  const std::vector<float> in = test::ToFloat(test::TestSignal24(12000, kRate));
  test::Channels audio = test::Split(in);
  set(std::string(s.start));
  size_t change = 0;
  for (size_t done = 0, b = 0; done < audio.left.size(); ++b) {
    // Applies, in order, every change that has come due by this block's start. In quality_switched
    // the blocks of 512 and 77 start at 7068 and 7580, so "hq=off" at 7000 and "hq=on" at 7100 act
    // 512 frames apart, inside the 960 frames of fade-out.
    for (; change < s.changes.size() && s.changes[change].frame <= done; ++change) set(s.changes[change].words);
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(s.blocks[b % s.blocks.size()], audio.left.size() - done));
    run(audio.left.data() + done, audio.right.data() + done, n);
    done += n;
  }
  return audio;
}

TEST_P(InstanceSound, IsTheLv2PluginBitForBit) {
  const Scenario& s = GetParam();
  Instance instance(kRate);
  // The start words are set before the first block, so they take effect without a fade, and each
  // block is processed in place, with the same pointers for input and output.
  const test::Channels direct = Render(
      s, [&](const std::string& w) { test::SetWords(instance, w); },
      [&](float* l, float* r, uint32_t n) { instance.Process(l, r, l, r, n); });

  test::LilvHost host;
  test::Lv2Instance lv2(host, kRate);
  ASSERT_TRUE(lv2.Valid());
  const test::Channels plugin = Render(
      s, [&](const std::string& w) { test::SetPorts(lv2, w); },
      [&](float* l, float* r, uint32_t n) { lv2.Process(l, r, l, r, n, n); });
  // Exact equality of floats is meant: both sides must do the same arithmetic in the same order,
  // whatever the scenario.
  EXPECT_EQ(test::Interleaved(direct), test::Interleaved(plugin));
  // Latency and meters are compared once, as they stand after the last block; the port carries a
  // float, hence the cast.
  EXPECT_EQ(static_cast<float>(instance.LatencyFrames()), lv2.Control("latency"));
  EXPECT_EQ(instance.Meters().levelDb[0], lv2.Control("meter_l"));
  EXPECT_EQ(instance.Meters().levelDb[1], lv2.Control("meter_r"));
}

// With dither the two run the same noise when seeded alike.
TEST_P(InstanceSound, DitheredIsTheLv2PluginBitForBit) {
  const Scenario& s = GetParam();
  Instance instance(kRate);
  // Seeded before the first block. One extra or missing draw of noise on either side would shift
  // the rest of the sequence and break the equality.
  instance.NoiseSource().Seed(7);
  instance.SetDither(true);
  const test::Channels direct = Render(
      s, [&](const std::string& w) { test::SetWords(instance, w); },
      [&](float* l, float* r, uint32_t n) { instance.Process(l, r, l, r, n); });

  // The plug-in's class is used directly here, as seeding needs its NoiseSource.
  PluginInstance plugin(kRate);
  plugin.NoiseSource().Seed(7);
  // The ports keep pointers into this array, so it has to outlive the runs. Changing a setting is
  // then just a write to its element, which the next Run reads.
  float controls[kPortCount] = {};
  for (int k = 0; k < kPortCount; ++k) {
    const PortInfo& port = PortAt(k);
    // The control inputs must hold the start words before activation, just as a new instance has
    // them; the remaining control ports start at zero.
    if (port.role == PortRole::Word || port.role == PortRole::Enabled)
      controls[k] = static_cast<float>(PortValueOfWord(port.word, StartWord(port.word, kRate)));
    if (port.role == PortRole::Dither) controls[k] = 1.0f;
    // Audio ports are left out here and connected anew before each run.
    if (port.role != PortRole::AudioIn && port.role != PortRole::AudioOut) plugin.ConnectPort(k, &controls[k]);
  }
  plugin.Activate();
  const test::Channels lv2 = Render(
      s,
      [&](const std::string& w) {
        for (const auto& [p, v] : test::ParseWords(w))
          controls[PortOfWord(p)] = static_cast<float>(PortValueOfWord(p, v));
      },
      [&](float* l, float* r, uint32_t n) {
        // Ports 0 and 1 are the inputs, 2 and 3 the outputs, here on the same buffers. They are
        // reconnected for every block because the pointers advance through the signal.
        plugin.ConnectPort(0, l);
        plugin.ConnectPort(1, r);
        plugin.ConnectPort(2, l);
        plugin.ConnectPort(3, r);
        plugin.Run(n);
      });
  EXPECT_EQ(test::Interleaved(direct), test::Interleaved(lv2));
}

// The scenario's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenarios, InstanceSound, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// The latency a host is told: at once before the first run, and while
// running only when the switch takes place, after the 20 ms fade-out; a
// change undone during the fade-out changes nothing.
TEST(InstanceLatency, ChangesWhenTheQualitySwitches) {
  const int quality = HostParameterOfWord(hq);
  // One block is 48 frames, 1 ms at this rate. The buffers are processed in place over and over;
  // their content doesn't matter, as only the latency is looked at.
  std::vector<float> l(48, 0.25f), r(48, -0.25f);
  auto run = [&](Instance& instance, int blocks) {
    for (int k = 0; k < blocks; ++k) instance.Process(l.data(), r.data(), l.data(), r.data(), 48);
  };
  {
    // Nothing has been processed yet, so there is no sound to fade and each change shows in the
    // latency at once.
    Instance instance(kRate);
    EXPECT_EQ(instance.LatencyFrames(), kHqLatencyFrames) << "high quality starts on at 48 kHz";
    instance.SetParameter(quality, 0);
    EXPECT_EQ(instance.LatencyFrames(), 0u);
    instance.SetParameter(quality, 1);
    run(instance, 1);
    EXPECT_EQ(instance.LatencyFrames(), kHqLatencyFrames);
  }
  Instance instance(kRate);
  instance.SetParameter(quality, 0);
  // Gets the instance running, so that the next change has to fade out first.
  run(instance, 10);
  instance.SetParameter(quality, 1);
  // 960 frames of fade-out: 20 blocks of 48.
  int blocksBefore = 0;
  // The limit of 100 ends the loop if the switch never comes. The latency still reads 0 after the
  // 20 blocks of fade-out and changes in the 21st.
  for (; instance.LatencyFrames() == 0 && blocksBefore < 100; ++blocksBefore) run(instance, 1);
  EXPECT_EQ(instance.LatencyFrames(), kHqLatencyFrames);
  EXPECT_EQ(blocksBefore, 21) << "the switch comes after the fade-out";
  run(instance, 100);  // faded in again
  instance.SetParameter(quality, 0);
  // 5 blocks are 240 of the 960 frames, so the fade-out is still under way when the change is
  // undone.
  run(instance, 5);
  EXPECT_EQ(instance.LatencyFrames(), kHqLatencyFrames) << "still fading out";
  instance.SetParameter(quality, 1);
  // 200 blocks are 9600 frames, ten times the fade-out: a switch still pending would have happened
  // by then.
  run(instance, 200);
  EXPECT_EQ(instance.LatencyFrames(), kHqLatencyFrames) << "undone during the fade-out: no switch";
  instance.SetParameter(quality, 0);
  run(instance, 200);
  EXPECT_EQ(instance.LatencyFrames(), 0u);
  // A restored state switches at once.
  Instance on(kRate);
  on.SetParameter(quality, 1);
  char text[8192];
  const size_t length = on.SaveText(text);
  PresetStatus status;
  // The instance is running with high quality off at this point, yet the restore doesn't wait for
  // a fade-out as SetParameter does.
  ASSERT_TRUE(instance.RestoreText({reinterpret_cast<const uint8_t*>(text), length}, status));
  EXPECT_EQ(instance.LatencyFrames(), kHqLatencyFrames);
  // Just the one bit: the other words already agreed with the restored state, and the earlier
  // changes made through SetParameter are not reported.
  EXPECT_EQ(instance.TakeChangedWords(), uint64_t{1} << hq);
}

TEST(InstanceMeters, ReadingsComeEvery256FramesOrMoreAndFallSlowly) {
  Instance instance(kRate);
  std::vector<float> l(1000), r(1000, 0.0f);
  for (size_t i = 0; i < l.size(); ++i) l[i] = 0.5f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
  const MeterReading start = instance.Meters();
  EXPECT_EQ(start.levelDb[0], kMeterFloorDb);
  // The stamp counts readings. 200 frames are too few for one; the next 100 make 300, which gives
  // exactly one new reading.
  instance.Process(l.data(), r.data(), l.data(), r.data(), 200);
  EXPECT_EQ(instance.Meters().stamp, start.stamp) << "fewer than 256 frames";
  instance.Process(l.data() + 200, r.data() + 200, l.data() + 200, r.data() + 200, 100);
  const MeterReading loud = instance.Meters();
  EXPECT_EQ(loud.stamp, start.stamp + 1);
  // The peak of a sine of amplitude 0.5: 20 log10(0.5) = -6.02 dB. Its period is about 126 frames,
  // so the 300 frames hold more than two of them.
  EXPECT_NEAR(loud.levelDb[0], -6.02, 0.05);
  EXPECT_EQ(loud.levelDb[1], kMeterFloorDb);
  // Silence: 20 dB a second, 480 frames a tenth of that.
  std::vector<float> silence(480, 0.0f);
  instance.Process(silence.data(), silence.data(), silence.data(), silence.data(), 480);
  // 480 frames at 48 kHz are 0.01 s, and 20 dB a second over that time is 0.2 dB.
  EXPECT_NEAR(instance.Meters().levelDb[0], loud.levelDb[0] - 0.2f, 1e-4);
}

TEST(InstanceRealTime, ProcessAllocatesNothing) {
  Instance instance(kRate);
  const std::vector<float> noise = test::ToFloat(test::TestSignal24(8192, kRate));
  test::Channels audio = test::Split(noise);
  const uint32_t blocks[] = {1, 7, 256, 1000, 8192, 31, 4096};
  // The instance and the buffers are made before counting starts, so only the calls in the loop
  // are counted.
  test::CountAllocations(true);
  for (int round = 0; round < 40; ++round) {
    // A different parameter, value and block every round: designs, mode
    // fades, quality switches, bypass, dither.
    for (int i = round % 5; i < kHostParameterCount; i += 5)
      instance.SetParameter(i, ValueAtStep(i, (round * 37 + i * 11) % (StepCount(i) + 1)));
    // The parameters change in 5 groups and the block sizes in a cycle of 7, so 35 of the 40
    // rounds already pair every group with every size. The largest size, 8192, must fit the
    // buffers.
    const uint32_t n = blocks[round % 7];
    instance.Process(audio.left.data(), audio.right.data(), audio.left.data(), audio.right.data(), n);
    PortlessWords w = instance.PortlessWordsNow();
    // Cycles through 0, 1 and 2, so the editor's words really change from round to round.
    w.graphRange = round % 3;
    instance.TakePortlessWords(w);
    (void)instance.Meters();
    (void)instance.LatencyFrames();
    (void)instance.TakeChangedWords();
  }
  // Counting stops before the check, which keeps the test framework's own allocations out of the
  // total.
  test::CountAllocations(false);
  EXPECT_EQ(test::AllocationsCounted(), 0);
}

}  // namespace
}  // namespace kv
