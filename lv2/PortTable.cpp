/*
 * Builds the plug-in's port list once, the host parameters between fixed audio, output and editor
 * ports, and answers lookups from it. A port's place in the list is its index, so the order of the
 * Add calls is the numbering.
 */
#include "lv2/PortTable.h"

#include <array>

#include "instance/HostParameters.h"

namespace kv {
namespace {

struct Builder {
  std::array<PortInfo, kPortCount> ports{};
  int count = 0;
  // The count before the call becomes the port's index; at most kPortCount calls fit.
  void Add(PortInfo p) { ports[count++] = p; }
};

Builder Build() {
  // PluginInstance::Run reads connections 0 to 3 directly, so these four stay first and in this
  // order.
  Builder b;
  b.Add({"in_l", "In L", PortRole::AudioIn, -1, 0, 0});
  b.Add({"in_r", "In R", PortRole::AudioIn, -1, 0, 1});
  b.Add({"out_l", "Out L", PortRole::AudioOut, -1, 0, 0});
  b.Add({"out_r", "Out R", PortRole::AudioOut, -1, 0, 1});
  for (int i = 0; i < kHostParameterCount; ++i) {
    const HostParameter& row = HostParameterAt(i);
    switch (row.kind) {
      case HostParameterKind::Bypass: b.Add({"enabled", "Enabled", PortRole::Enabled, row.word}); break;
      case HostParameterKind::Word: b.Add({Symbol(i), row.name, PortRole::Word, row.word, row.band}); break;
      case HostParameterKind::Dither: b.Add({Symbol(i), row.name, PortRole::Dither}); break;
    }
  }
  b.Add({"latency", "Latency", PortRole::Latency});
  b.Add({"meter_l", "Peak L", PortRole::Meter, -1, 0, 0});
  b.Add({"meter_r", "Peak R", PortRole::Meter, -1, 0, 1});
  b.Add({"editor_in", "From the editor", PortRole::EditorIn});
  b.Add({"editor_out", "To the editor", PortRole::EditorOut});
  return b;
}

static_assert(kFirstLv2ParameterPort == kAudioPortCount && kHostParameterCount == kControlInputCount);

const Builder kTable = Build();

}  // namespace

const PortInfo& PortAt(int index) { return kTable.ports[index]; }

// Pass a real word: -1 would match the first audio port, index 0.
int PortOfWord(int p) {
  for (int i = 0; i < kTable.count; ++i)
    if (kTable.ports[i].word == p) return i;
  return -1;
}

// The first match wins: Meter gives the left meter's port.
int PortWithRole(PortRole role) {
  for (int i = 0; i < kTable.count; ++i)
    if (kTable.ports[i].role == role) return i;
  return -1;
}

}  // namespace kv
