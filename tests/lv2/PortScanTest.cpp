// Control values reach the instance wherever the host keeps them: in one
// array in port order (scanned as a line), each on its own, with a port
// unconnected, or with the host moving a port between runs.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "lv2/PluginInstance.h"
#include "lv2/PortMapping.h"
#include "lv2/PortTable.h"
#include "params/ParamTable.h"
#include "tests/lv2/Signals.h"

namespace kv {
namespace {

constexpr uint32_t kRate = 48000;
constexpr uint32_t kBlock = 32;
constexpr int kBlocks = 80;  // the quality switch takes 20 ms, 30 blocks

enum class Layout { InLine, Scattered, OneUnconnected, MovedAway };

// The control values, each in its slot; where the slot lies is the layout.
struct Controls {
  explicit Controls(Layout layout) : layout(layout) {
    for (int k = 0; k < kPortCount; ++k) {
      const PortInfo& port = PortAt(k);
      float v = 0.0f;
      if (port.role == PortRole::Word) v = static_cast<float>(PortValueOfWord(port.word, Info(port.word).defaultValue));
      if (port.role == PortRole::Enabled) v = 1.0f;
      *Slot(k) = v;
    }
  }
  // In line: port order, side by side. Otherwise every third float, last
  // port first.
  float* Slot(int k) {
    return layout == Layout::InLine ? &line[k] : &spread[3 * (kPortCount - 1 - k) + 1];
  }
  // Port values are the physical numbers the words name.
  void Set(int p, float value) { *Slot(PortOfWord(p)) = value; }

  Layout layout;
  std::array<float, kPortCount> line{};
  std::array<float, 3 * kPortCount + 2> spread{};
};

// Runs a signal through with the words changed partway, in 32-frame blocks;
// returns the output, left then right.
std::vector<float> Render(Layout layout, PluginInstance& instance) {
  Controls controls(layout == Layout::MovedAway ? Layout::InLine : layout);
  for (int k = kAudioPortCount; k < kPortCount; ++k) {
    const PortRole role = PortAt(k).role;
    const bool unconnected = layout == Layout::OneUnconnected && k == PortOfWord(b6Gain);
    if (role != PortRole::EditorIn && role != PortRole::EditorOut)
      instance.ConnectPort(k, unconnected ? nullptr : controls.Slot(k));
  }
  controls.Set(b4Mode, 1);  // LR
  controls.Set(b4Gain, 6.0f);
  controls.Set(b7Mode, 1);
  const std::vector<float> in = test::ToFloat(test::TestSignal24(kBlock * kBlocks, kRate));
  std::vector<float> l(kBlock * kBlocks), r(kBlock * kBlocks);
  for (size_t f = 0; f < l.size(); ++f) l[f] = in[2 * f], r[f] = in[2 * f + 1];
  float moved = 0.0f;
  instance.NoiseSource().Seed(1);
  instance.Activate();
  for (int b = 0; b < kBlocks; ++b) {
    if (b == 10) {
      controls.Set(b2Mode, 1);
      controls.Set(b4Freq, 400.0f);
      controls.Set(hq, 1);
    }
    if (b == 15 && layout == Layout::MovedAway) {
      // The host takes the trim to storage of its own, after the line.
      const int trimPort = PortOfWord(trim);
      moved = *controls.Slot(trimPort);
      instance.ConnectPort(trimPort, &moved);
    }
    if (b == 20) {
      controls.Set(b6Mode, 1);
      controls.Set(b6Gain, -3.0f);
      if (layout == Layout::MovedAway) moved = -1.5f;
      else controls.Set(trim, -1.5f);
    }
    // The line's last port: like hq before it, only its last group of four reads it.
    if (b == 60) *controls.Slot(PortWithRole(PortRole::Dither)) = 1.0f;
    float* const ports[4] = {l.data() + b * kBlock, r.data() + b * kBlock, l.data() + b * kBlock,
                             r.data() + b * kBlock};
    for (int k = 0; k < kAudioPortCount; ++k) instance.ConnectPort(k, ports[k]);
    instance.Run(kBlock);
  }
  l.insert(l.end(), r.begin(), r.end());
  return l;
}

TEST(Lv2PortScan, EveryLayoutOfTheControlValuesTakesTheSameWords) {
  PluginInstance inLine(kRate);
  const std::vector<float> reference = Render(Layout::InLine, inLine);
  for (const int p : {b2Mode, b4Freq, b4Gain, b6Gain, trim}) EXPECT_NE(inLine.Word(p), Info(p).defaultValue) << Info(p).name;
  EXPECT_EQ(inLine.Word(hq), 1);
  for (const Layout layout : {Layout::Scattered, Layout::OneUnconnected, Layout::MovedAway}) {
    SCOPED_TRACE(static_cast<int>(layout));
    PluginInstance instance(kRate);
    const std::vector<float> out = Render(layout, instance);
    for (int p = 0; p < kParamCount; ++p) {
      // An unconnected port keeps its word's default.
      const bool kept = layout == Layout::OneUnconnected && p == b6Gain;
      EXPECT_EQ(instance.Word(p), kept ? Info(p).defaultValue : inLine.Word(p)) << Info(p).name;
    }
    if (layout != Layout::OneUnconnected) {
      EXPECT_EQ(std::memcmp(out.data(), reference.data(), out.size() * sizeof(float)), 0);
    }
  }
}

}  // namespace
}  // namespace kv
