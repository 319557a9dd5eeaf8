// The plug-in sounds like the module: the same settings rendered by the
// 32-bit module through kvhost and by the plug-in agree.
//
// The module always requantises with its dither; kvhost runs with the
// calendar time held at 1, so its generator is seeded with 1 and its draws
// are known. Two comparisons follow:
// - the plug-in as hosts run it (lilv), dither off, float out: its output,
//   requantised here with the module's draws, is within one 24-bit step of
//   the module's samples (the float output is rounded to 24 mantissa bits);
// - the plug-in's instance with its dither on and seeded like the module:
//   its output is the module's, sample for sample, with each kernel table.
// Every setting names hq: a new assignment of the module takes it on at
// rates up to 50 kHz. In high-quality mode the module drops its first 67 frames and the
// plug-in delays instead, so the plug-in's frame i + 67 is the module's i.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "dsp/Dither.h"
#include "dsp/Kernels.h"
#include "dsp/ProcessingSteps.h"
#include "lv2/PluginInstance.h"
#include "lv2/PortMapping.h"
#include "lv2/PortTable.h"
#include "params/ParamTable.h"
#include "tests/lv2/LilvHost.h"
#include "tests/lv2/Signals.h"
#include "tests/lv2/WavFile.h"

namespace kv {
namespace {

constexpr uint32_t kRate = 48000;
constexpr size_t kFrames = 48000;

struct Setting {
  const char* name;
  const char* words;
};

constexpr char kPeak4[] =
    "b2Mode=LR b2Type=peak b2Freq=100 b2Gain=6.00 b2Width=1.0 b3Mode=LR b3Freq=500 b3Gain=-4.00 b3Width=1.0 "
    "b4Mode=LR b4Freq=2k0 b4Gain=3.00 b4Width=1.0 b5Mode=LR b5Freq=8k0 b5Gain=-5.00 b5Width=1.0 trim=-2.00 hq=off";
const Setting kSettings[] = {
    {"peak4", kPeak4},
    {"cuts_shelves_mid_side",
     "b1Mode=M b1Freq=30 b1Slope=48 b2Mode=LR b2Type=shelf b2Freq=80 b2Gain=3.00 b3Mode=S b3Freq=1k2 "
     "b3Gain=-6.00 b4Mode=L b4Gain=9.00 b6Mode=R b6Type=shelf b6Freq=12k0 b6Gain=-3.00 b7Mode=LR b7Freq=18k0 "
     "b7Slope=24 trim=1.50 hq=off"},
    {"hq_monitor_mid",
     "b1Mode=LR b1Slope=24 b1Freq=40 b4Mode=S b4Gain=-9.00 b4Freq=3k0 b7Mode=L b7Freq=10k0 "
     "b7Slope=6 b5Mode=M b5Type=shelf b5Gain=4.00 hq=on monitor=M trim=3.00"},
};

void PrintTo(const Setting& s, std::ostream* os) { *os << s.name; }

class Lv2Sound : public ::testing::TestWithParam<Setting> {
 protected:
  // The module's rendering through kvhost, or empty when no 32-bit build is known.
  std::vector<int32_t> ModuleRendering(const std::string& dir, const std::vector<int32_t>& input) {
    const std::string build = KV_MODULE_BUILD;
    const std::string kvhost = build + "/tools/kvhost/kvhost",
                      fixedTime = build + "/tests/settings/libkv_fixed_time.so";
    if (build.empty() || access(kvhost.c_str(), X_OK) != 0 || access(fixedTime.c_str(), R_OK) != 0) return {};
    EXPECT_TRUE(test::WritePcm24(dir + "/in.wav", kRate, input));
    std::string command =
        "LD_PRELOAD='" + fixedTime + "' '" + kvhost + "' process '" + dir + "/in.wav' '" + dir + "/module.wav'";
    for (const auto& [p, v] : test::ParseWords(GetParam().words))
      command += std::string(" --set ") + Info(p).name + "=" + ValueToText(p, v);
    EXPECT_EQ(std::system((command + " > '" + dir + "/kvhost.log' 2>&1").c_str()), 0) << command;
    test::StereoWav wav;
    EXPECT_TRUE(test::ReadStereoWav(dir + "/module.wav", wav));
    return wav.pcm24;
  }

  size_t Offset() const {
    return std::string(GetParam().words).find("hq=on") != std::string::npos ? kHqLatencyFrames : 0;
  }
};

TEST_P(Lv2Sound, MatchesTheModuleWithinOneStep) {
  const std::string dir = test::WorkFolder(std::string("sound_") + GetParam().name);
  const std::vector<int32_t> input = test::TestSignal24(kFrames, kRate);
  const std::vector<int32_t> module = ModuleRendering(dir, input);
  if (module.empty())
    GTEST_SKIP() << "no 32-bit module build at \"" KV_MODULE_BUILD "\" (configure with -DKV_MODULE_BUILD=DIR)";
  ASSERT_EQ(module.size(), input.size());

  test::LilvHost host;
  test::Lv2Instance lv2(host, kRate);
  ASSERT_TRUE(lv2.Valid());
  test::SetPorts(lv2, GetParam().words);
  lv2.Control("dither") = 0.0f;
  const std::vector<float> out = lv2.ProcessInterleaved(test::ToFloat(input), 512);
  EXPECT_EQ(lv2.Control("latency"), static_cast<float>(Offset()));

  Dither draws;
  draws.Seed(1);
  uint32_t previous[2] = {0, 0};
  const size_t offset = Offset();
  size_t exact = 0, compared = 0;
  int32_t worst = 0;
  double change = 0.0;
  for (size_t f = 0; f < kFrames; ++f) {
    for (int c = 0; c < 2; ++c) {
      const uint32_t fresh = draws.Next24();
      const uint32_t prior = previous[c];
      previous[c] = fresh;
      if (f < offset) continue;
      const size_t i = 2 * (f - offset) + c;
      const double steps = static_cast<double>(out[2 * f + c]) * 8388608.0;
      const int32_t predicted = ToSample(steps, 1.0, fresh, prior);
      worst = std::max(worst, std::abs(predicted - module[i]));
      exact += predicted == module[i];
      ++compared;
      change = std::fmax(change, std::fabs(static_cast<double>(module[i] - input[i])));
    }
  }
  EXPECT_LE(worst, 1);
  EXPECT_GT(change, 1e5) << "the setting should change the sound";
  std::printf("%s: %zu of %zu samples equal, none more than %d step apart\n", GetParam().name, exact, compared, worst);
}

TEST_P(Lv2Sound, DitheredInstanceIsTheModuleExactly) {
  const std::string dir = test::WorkFolder(std::string("dithered_") + GetParam().name);
  const std::vector<int32_t> input = test::TestSignal24(kFrames, kRate);
  const std::vector<int32_t> module = ModuleRendering(dir, input);
  if (module.empty()) GTEST_SKIP() << "no 32-bit module build";

  const Kernels& before = ActiveKernels();
  for (const Kernels* kernels : BuiltKernels()) {
    if (!kernels->runsOn(DetectCpu())) continue;
    SCOPED_TRACE(kernels->name);
    UseKernels(*kernels);
    PluginInstance instance(kRate);
    instance.NoiseSource().Seed(1);
    float controls[kPortCount] = {};
    for (int k = 0; k < kPortCount; ++k) {
      const PortInfo& port = PortAt(k);
      if (port.role == PortRole::Word)
        controls[k] = static_cast<float>(PortValueOfWord(port.word, Info(port.word).defaultValue));
      if (port.role == PortRole::Enabled || port.role == PortRole::Dither) controls[k] = 1.0f;
      if (port.role != PortRole::AudioIn && port.role != PortRole::AudioOut) instance.ConnectPort(k, &controls[k]);
    }
    for (const auto& [p, v] : test::ParseWords(GetParam().words))
      controls[PortOfWord(p)] = static_cast<float>(PortValueOfWord(p, v));
    const std::vector<float> in = test::ToFloat(input);
    std::vector<float> l(kFrames), r(kFrames);
    for (size_t f = 0; f < kFrames; ++f) {
      l[f] = in[2 * f];
      r[f] = in[2 * f + 1];
    }
    instance.Activate();
    for (size_t done = 0; done < kFrames; done += 1000) {
      instance.ConnectPort(0, l.data() + done);
      instance.ConnectPort(1, r.data() + done);
      instance.ConnectPort(2, l.data() + done);
      instance.ConnectPort(3, r.data() + done);
      instance.Run(1000);
    }
    const size_t offset = Offset();
    size_t differing = 0;
    for (size_t f = offset; f < kFrames; ++f) {
      differing += static_cast<int32_t>(l[f] * 8388608.0f) != module[2 * (f - offset)];
      differing += static_cast<int32_t>(r[f] * 8388608.0f) != module[2 * (f - offset) + 1];
    }
    EXPECT_EQ(differing, 0u);
  }
  UseKernels(before);
}

INSTANTIATE_TEST_SUITE_P(Settings, Lv2Sound, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

// lv2apply (one frame per run) equalises a file exactly as a host running
// long blocks does.
TEST(Lv2Apply, EqualisesAFile) {
  const std::string dir = test::WorkFolder("lv2apply");
  const std::vector<float> input = test::ToFloat(test::TestSignal24(4800, kRate));
  ASSERT_TRUE(test::WriteFloat(dir + "/in.wav", kRate, input));
  const char* words = "b4Mode=LR b4Freq=2k1 b4Gain=12.00 b4Width=1.0 b1Mode=S b1Freq=200 b1Slope=48 hq=on";
  std::string command = "LV2_PATH=" KV_LV2_BUNDLE "/.. lv2apply -i '" + dir + "/in.wav' -o '" + dir + "/out.wav'";
  for (const auto& [p, v] : test::ParseWords(words))
    command += std::string(" -c ") + PortAt(PortOfWord(p)).symbol + " " + std::to_string(PortValueOfWord(p, v));
  ASSERT_EQ(std::system((command + " urn:karvelo:eq > '" + dir + "/lv2apply.log' 2>&1").c_str()), 0) << command;
  test::StereoWav out;
  ASSERT_TRUE(test::ReadStereoWav(dir + "/out.wav", out));
  ASSERT_EQ(out.floats.size(), input.size());

  test::LilvHost host;
  test::Lv2Instance lv2(host, kRate);
  test::SetPorts(lv2, words);
  EXPECT_EQ(out.floats, lv2.ProcessInterleaved(input, 4096));
  EXPECT_NE(out.floats, input);
}

}  // namespace
}  // namespace kv
