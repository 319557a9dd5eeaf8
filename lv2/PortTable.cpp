/*
 * Builds the port table once at load time and answers lookups in it by index, word or role. A
 * port's index is simply its place in the order of the Add calls, so moving or inserting one
 * renumbers every port after it. The searches are linear and return the first match.
 */
#include "lv2/PortTable.h"

#include <array>

#include "params/ParamTable.h"

namespace kv {
namespace {

struct Builder {
  std::array<PortInfo, kPortCount> ports{};
  int count = 0;
  // Nothing checks the bound here: kPortCount must equal the number of ports that Build adds.
  void Add(PortInfo p) { ports[count++] = p; }
  void Word(int p, const char* name, int group = 0) { Add({Info(p).name, name, PortRole::Word, p, group}); }
};

// Row 0 is a filler so that bands 1 to 7 index directly. The columns are mode, type, frequency,
// gain and width; Build names the two slopes itself.
constexpr const char* kBandNames[8][5] = {
    {},
    {"B1 mode", "", "B1 frequency", "", ""},
    {"B2 mode", "B2 type", "B2 frequency", "B2 gain", "B2 width"},
    {"B3 mode", "B3 type", "B3 frequency", "B3 gain", "B3 width"},
    {"B4 mode", "", "B4 frequency", "B4 gain", "B4 width"},
    {"B5 mode", "B5 type", "B5 frequency", "B5 gain", "B5 width"},
    {"B6 mode", "B6 type", "B6 frequency", "B6 gain", "B6 width"},
    {"B7 mode", "", "B7 frequency", "", ""},
};

// Per band: mode, type, frequency, gain, width, then the cut bands' slope.
Builder Build() {
  Builder b;
  b.Add({"in_l", "In L", PortRole::AudioIn, -1, 0, 0});
  b.Add({"in_r", "In R", PortRole::AudioIn, -1, 0, 1});
  b.Add({"out_l", "Out L", PortRole::AudioOut, -1, 0, 0});
  b.Add({"out_r", "Out R", PortRole::AudioOut, -1, 0, 1});
  // From here to dither the control inputs have consecutive indices, 4 to 38. PluginInstance
  // compares them fastest when the host's values lie in one array in this order.
  b.Add({"enabled", "Enabled", PortRole::Enabled, bypass});
  b.Word(trim, "Trim");
  for (int band = 1; band <= 7; ++band) {
    const char* const* names = kBandNames[band];
    b.Word(ModeParam(band), names[0], band);
    if (TypeParam(band) >= 0) b.Word(TypeParam(band), names[1], band);
    b.Word(FreqParam(band), names[2], band);
    if (GainParam(band) >= 0) b.Word(GainParam(band), names[3], band);
    if (WidthParam(band) >= 0) b.Word(WidthParam(band), names[4], band);
    if (band == 1) b.Word(b1Slope, "B1 slope", band);
    if (band == 7) b.Word(b7Slope, "B7 slope", band);
  }
  b.Word(monitor, "Monitor");
  b.Word(hq, "High quality");
  b.Add({"dither", "Dither to 24 bits", PortRole::Dither});
  b.Add({"latency", "Latency", PortRole::Latency});
  b.Add({"meter_l", "Peak L", PortRole::Meter, -1, 0, 0});
  b.Add({"meter_r", "Peak R", PortRole::Meter, -1, 0, 1});
  b.Add({"editor_in", "From the editor", PortRole::EditorIn});
  b.Add({"editor_out", "To the editor", PortRole::EditorOut});
  return b;
}

const Builder kTable = Build();

}  // namespace

const PortInfo& PortAt(int index) { return kTable.ports[index]; }

// p must be a real word number: ports without a word hold -1, so -1 would match the first audio
// port.
int PortOfWord(int p) {
  for (int i = 0; i < kTable.count; ++i)
    if (kTable.ports[i].word == p) return i;
  return -1;
}

// For a role held by two ports, such as Meter, this is the left channel's.
int PortWithRole(PortRole role) {
  for (int i = 0; i < kTable.count; ++i)
    if (kTable.ports[i].role == role) return i;
  return -1;
}

}  // namespace kv
