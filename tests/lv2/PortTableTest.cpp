// The bundle as hosts read it, against the parameter table: one port per
// word a user sets, with the word's range, default, unit and values.
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/port-groups/port-groups.h>
#include <lv2/port-props/port-props.h>
#include <lv2/presets/presets.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/ui/ui.h>
#include <lv2/units/units.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "lv2/PortMapping.h"
#include "lv2/PortTable.h"
#include "params/ParamTable.h"
#include "params/StartWords.h"
#include "tests/lv2/LilvHost.h"

namespace kv {
namespace {

// Loads the plug-in's LV2 description through lilv and compares it with the compiled-in tables.
// The three helpers derive from a word's kind and value table what the bundle must declare: its
// unit, its range steps or its scale points. The tests walk the port index k, go from PortAt(k) to
// the word and its Info, and convert with PortValueOfWord and WordOfPortValue, so table,
// conversion and bundle must agree. The lilv tests build their own host, and nodes they create or
// query are freed by hand. The last test runs the lv2info tool on the bundle instead.
std::string UnitOf(int p) {
  const ParamInfo& i = Info(p);
  if (i.kind == ParamKind::Trim || (i.kind == ParamKind::Table && i.table == ValueTable::Gain)) return LV2_UNITS__db;
  if (i.kind == ParamKind::Table && i.table == ValueTable::Frequency) return LV2_UNITS__hz;
  if (i.kind == ParamKind::Table && i.table == ValueTable::Width) return LV2_UNITS__oct;
  return "";
}

// Ports whose values lie on one even grid; the frequencies lie on three.
bool HasEvenSteps(int p) {
  const ParamInfo& i = Info(p);
  // True obliges the bundle to declare range steps; false obliges it to declare none.
  return i.kind == ParamKind::Trim ||
         (i.kind == ParamKind::Table && (i.table == ValueTable::Gain || i.table == ValueTable::Width));
}

// Shares no kind or table with HasEvenSteps, so a port has range steps or scale points but not
// both. Frequencies and switches are in neither group.
bool IsEnumeration(int p) {
  const ParamInfo& i = Info(p);
  return i.kind == ParamKind::Mode || i.kind == ParamKind::Type ||
         (i.kind == ParamKind::Table && (i.table == ValueTable::Slope || i.table == ValueTable::Channel));
}

TEST(Lv2Ports, OnePortPerWordUsersSet) {
  std::set<std::string> symbols;
  for (int k = 0; k < kPortCount; ++k) EXPECT_TRUE(symbols.insert(PortAt(k).symbol).second) << PortAt(k).symbol;
  for (int p = 0; p < kParamCount; ++p) {
    const int k = PortOfWord(p);
    // These two words have no port, which PortOfWord reports as -1.
    if (p == graphRange || p == abSelect) {
      EXPECT_EQ(k, -1) << Info(p).name;
      continue;
    }
    // Fatal, because a negative k must not reach PortAt below.
    ASSERT_GE(k, 0) << Info(p).name;
    // The bypass word's port carries a different symbol because its sense is inverted: enabled at
    // 0 means bypassed.
    EXPECT_STREQ(PortAt(k).symbol, p == bypass ? "enabled" : Info(p).name);
    EXPECT_EQ(PortAt(k).group, BandOfParam(p)) << Info(p).name;
  }
  int inputs = 0;
  for (int k = 0; k < kPortCount; ++k) {
    const PortRole role = PortAt(k).role;
    // Adds 1 for a control the user sets and 0 for audio, latency, meter and editor ports.
    inputs += role == PortRole::Word || role == PortRole::Enabled || role == PortRole::Dither;
  }
  EXPECT_EQ(inputs, kControlInputCount);
}

TEST(Lv2Ports, DescriptionMatchesTheParameterTable) {
  test::LilvHost host;
  const LilvPlugin* plugin = host.Plugin();
  ASSERT_NE(plugin, nullptr);
  // Fatal, because lilv writes one float per port of the bundle into the arrays below, which hold
  // kPortCount entries; a bundle with more ports would overrun them.
  ASSERT_EQ(lilv_plugin_get_num_ports(plugin), static_cast<uint32_t>(kPortCount));
  LilvWorld* w = host.World();
  LilvNode* unit = lilv_new_uri(w, LV2_UNITS__unit);
  LilvNode* group = lilv_new_uri(w, LV2_PORT_GROUPS__group);
  LilvNode* enumeration = lilv_new_uri(w, LV2_CORE__enumeration);
  LilvNode* toggled = lilv_new_uri(w, LV2_CORE__toggled);
  LilvNode* enabled = lilv_new_uri(w, LV2_CORE__enabled);
  LilvNode* rangeSteps = lilv_new_uri(w, LV2_PORT_PROPS__rangeSteps);
  LilvNode* name = lilv_new_uri(w, LV2_CORE__name);
  std::vector<float> mins(kPortCount), maxs(kPortCount), defs(kPortCount);
  // A limit or default the bundle leaves out comes back as NaN, which equals nothing, so the
  // comparisons below fail on it.
  lilv_plugin_get_port_ranges_float(plugin, mins.data(), maxs.data(), defs.data());

  for (int k = 0; k < kPortCount; ++k) {
    const PortInfo& info = PortAt(k);
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, static_cast<uint32_t>(k));
    SCOPED_TRACE(info.symbol);
    EXPECT_STREQ(lilv_node_as_string(lilv_port_get_symbol(plugin, port)), info.symbol);
    LilvNodes* groups = lilv_port_get_value(plugin, port, group);
    // Stays empty unless the port is in exactly one group. The text is copied because it belongs
    // to the nodes freed next.
    const std::string g =
        groups != nullptr && lilv_nodes_size(groups) == 1 ? lilv_node_as_uri(lilv_nodes_get_first(groups)) : "";
    lilv_nodes_free(groups);
    // A port of band 3 must be in the group ending in #band3. With group 0 no particular group is
    // required, but one that is declared still needs a name.
    if (info.group != 0) {
      EXPECT_EQ(g, "urn:karvelo:eq#band" + std::to_string(info.group));
    }
    // Hosts head a group with its name.
    if (!g.empty()) {
      LilvNode* groupNode = lilv_new_uri(w, g.c_str());
      LilvNode* groupName = lilv_world_get(w, groupNode, name, nullptr);
      EXPECT_TRUE(groupName != nullptr && lilv_node_is_string(groupName) && *lilv_node_as_string(groupName) != 0) << g;
      lilv_node_free(groupName);
      lilv_node_free(groupNode);
    }
    if (info.role == PortRole::Latency) {
      EXPECT_TRUE(lilv_plugin_has_latency(plugin));
      EXPECT_EQ(lilv_plugin_get_latency_port_index(plugin), static_cast<uint32_t>(k));
    }
    if (info.role == PortRole::Enabled) {
      LilvNode* designation = lilv_new_uri(w, LV2_CORE__designation);
      LilvNodes* d = lilv_port_get_value(plugin, port, designation);
      EXPECT_TRUE(d != nullptr && lilv_node_equals(lilv_nodes_get_first(d), enabled));
      lilv_nodes_free(d);
      lilv_node_free(designation);
      // A host that leaves the port at its default gets a processing plug-in, not a bypassed one.
      EXPECT_EQ(defs[k], 1.0f);
    }
    // From here on info.word is used as an index into the parameter table, so the other roles stop
    // here.
    if (info.role != PortRole::Word) continue;
    const int p = info.word;
    const ParamInfo& param = Info(p);
    // The two ends are sorted, so the check holds whether port values rise or fall with the word.
    const double a = PortValueOfWord(p, param.minimum), b = PortValueOfWord(p, param.maximum);
    EXPECT_EQ(mins[k], static_cast<float>(std::min(a, b)));
    EXPECT_EQ(maxs[k], static_cast<float>(std::max(a, b)));
    // The default names the word a new assignment starts with at 48 kHz.
    EXPECT_EQ(defs[k], static_cast<float>(PortValueOfWord(p, StartWord(p, 48000))));
    // The default must also convert back to its word after rounding to float; an empty result
    // fails too.
    EXPECT_EQ(WordOfPortValue(p, defs[k]), StartWord(p, 48000));

    LilvNodes* units = lilv_port_get_value(plugin, port, unit);
    const std::string u = units != nullptr ? lilv_node_as_uri(lilv_nodes_get_first(units)) : "";
    lilv_nodes_free(units);
    // A port without a unit gives an empty string, as UnitOf does, so a surplus unit fails as well
    // as a missing one.
    EXPECT_EQ(u, UnitOf(p));
    EXPECT_EQ(lilv_port_has_property(plugin, port, enumeration), IsEnumeration(p));
    EXPECT_EQ(lilv_port_has_property(plugin, port, toggled), param.kind == ParamKind::Switch);

    // An even grid is declared as range steps, and step i of the host's
    // count is the word's i-th value, so a stepping host hits every value.
    LilvNodes* steps = lilv_port_get_value(plugin, port, rangeSteps);
    const int count = steps != nullptr ? lilv_node_as_int(lilv_nodes_get_first(steps)) : 0;
    lilv_nodes_free(steps);
    if (HasEvenSteps(p)) {
      // Both ends count: words -2 to 2 make 5 steps with 4 intervals between them, hence the
      // division by count - 1 below.
      ASSERT_EQ(count, param.maximum - param.minimum + 1);
      std::set<int32_t> words;
      for (int i = 0; i < count; ++i) {
        // With a range of -2 to 2 and 5 steps, i = 1 gives -2 + 4 * 1 / 4 = -1. The sum is done in
        // double, so x is rounded to float just once, at the conversion.
        const double x = mins[k] + (static_cast<double>(maxs[k]) - mins[k]) * i / (count - 1);
        const auto v = WordOfPortValue(p, static_cast<float>(x));
        ASSERT_TRUE(v.has_value());
        EXPECT_NEAR(PortValueOfWord(p, *v), x, 1e-6) << "step " << i;
        words.insert(*v);
      }
      // Two steps landing on the same word would leave the set smaller than count.
      EXPECT_EQ(words.size(), static_cast<size_t>(count));
    } else {
      EXPECT_EQ(count, 0);
    }

    // Every value of an enumeration is a scale point with the editor's text.
    std::map<float, std::string> expected, found;
    // For other ports expected stays empty, so a stray scale point on them fails the comparison.
    if (IsEnumeration(p)) {
      for (int32_t v = param.minimum; v <= param.maximum; ++v)
        expected[static_cast<float>(PortValueOfWord(p, v))] = ValueToText(p, v);
    }
    LilvScalePoints* points = lilv_port_get_scale_points(plugin, port);
    LILV_FOREACH(scale_points, i, points) {
      const LilvScalePoint* point = lilv_scale_points_get(points, i);
      std::string label = lilv_node_as_string(lilv_scale_point_get_label(point));
      // The bundle's slope labels carry a unit that the editor's text lacks: "48 dB/oct" is cut to
      // "48" before comparing.
      if (const size_t unitText = label.find(" dB/oct"); unitText != std::string::npos) label.erase(unitText);
      found[lilv_node_as_float(lilv_scale_point_get_value(point))] = label;
    }
    lilv_scale_points_free(points);
    EXPECT_EQ(found, expected);
  }
  for (LilvNode* n : {unit, group, enumeration, toggled, enabled, rangeSteps, name}) lilv_node_free(n);
}

// The editors' message ports come after every control port (saved projects
// know those by index) as atom sequences with room for the messages; the UI
// hears the output.
TEST(Lv2Ports, TheEditorsMessagePortsComeLastAsAtomSequences) {
  test::LilvHost host;
  const LilvPlugin* plugin = host.Plugin();
  ASSERT_NE(plugin, nullptr);
  LilvWorld* w = host.World();
  LilvNode* atomPort = lilv_new_uri(w, LV2_ATOM__AtomPort);
  LilvNode* input = lilv_new_uri(w, LV2_CORE__InputPort);
  LilvNode* sequence = lilv_new_uri(w, LV2_ATOM__Sequence);
  LilvNode* bufferType = lilv_new_uri(w, LV2_ATOM__bufferType);
  LilvNode* minimumSize = lilv_new_uri(w, LV2_RESIZE_PORT__minimumSize);
  for (int k = 0; k < kPortCount; ++k) {
    const PortRole role = PortAt(k).role;
    const bool atom = role == PortRole::EditorIn || role == PortRole::EditorOut;
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, static_cast<uint32_t>(k));
    SCOPED_TRACE(PortAt(k).symbol);
    // Together with the next check this fixes the layout: the editor's input sits at
    // kEditorInPort, and whatever follows it is an editor output.
    EXPECT_EQ(atom, k >= kEditorInPort);
    EXPECT_EQ(role == PortRole::EditorIn, k == kEditorInPort);
    if (k < kAudioPortCount) {
      // Inputs come first, then outputs, with left and right alternating: port 3 is an output with
      // channel 1.
      EXPECT_EQ(role, k < 2 ? PortRole::AudioIn : PortRole::AudioOut);
      EXPECT_EQ(PortAt(k).channel, k % 2);
    } else {
      EXPECT_FALSE(role == PortRole::AudioIn || role == PortRole::AudioOut);
    }
    EXPECT_EQ(lilv_port_is_a(plugin, port, atomPort), atom);
    if (!atom) continue;
    EXPECT_EQ(lilv_port_is_a(plugin, port, input), role == PortRole::EditorIn);
    LilvNodes* type = lilv_port_get_value(plugin, port, bufferType);
    EXPECT_TRUE(type != nullptr && lilv_node_equals(lilv_nodes_get_first(type), sequence));
    lilv_nodes_free(type);
    LilvNodes* size = lilv_port_get_value(plugin, port, minimumSize);
    EXPECT_TRUE(size != nullptr && lilv_node_as_int(lilv_nodes_get_first(size)) == kEditorBufferBytes);
    lilv_nodes_free(size);
  }
  // The UI hears the output as atoms.
  LilvUIs* uis = lilv_plugin_get_uis(plugin);
  // Fatal, because the first UI is taken below as the one to query.
  ASSERT_EQ(lilv_uis_size(uis), 1u);
  LilvNode* notification = lilv_new_uri(w, LV2_UI__portNotification);
  LilvNode* symbol = lilv_new_uri(w, LV2_CORE__symbol);
  LilvNode* protocol = lilv_new_uri(w, LV2_UI__protocol);
  LilvNode* eventTransfer = lilv_new_uri(w, LV2_ATOM__eventTransfer);
  // Borrowed from the UI, so uis must outlive its use.
  const LilvNode* ui = lilv_ui_get_uri(lilv_uis_get(uis, lilv_uis_begin(uis)));
  std::set<std::string> atomNotifications;
  // Each notification is a node of its own, whose symbol and protocol are looked up separately.
  LilvNodes* notes = lilv_world_find_nodes(w, ui, notification, nullptr);
  LILV_FOREACH(nodes, i, notes) {
    const LilvNode* note = lilv_nodes_get(notes, i);
    LilvNode* s = lilv_world_get(w, note, symbol, nullptr);
    LilvNode* p = lilv_world_get(w, note, protocol, nullptr);
    if (s != nullptr && p != nullptr && lilv_node_equals(p, eventTransfer))
      atomNotifications.insert(lilv_node_as_string(s));
    lilv_node_free(s);
    lilv_node_free(p);
  }
  lilv_nodes_free(notes);
  // Comparing the whole set also rejects an atom notification for another port.
  EXPECT_EQ(atomNotifications, std::set<std::string>{PortAt(PortWithRole(PortRole::EditorOut)).symbol});
  lilv_uis_free(uis);
  for (LilvNode* n :
       {atomPort, input, sequence, bufferType, minimumSize, notification, symbol, protocol, eventTransfer})
    lilv_node_free(n);
}

// Every bundled preset names only ports the plug-in has, with values the
// words can hold exactly.
TEST(Lv2Ports, PresetsSetExistingPortsToTableValues) {
  test::LilvHost host;
  ASSERT_NE(host.Plugin(), nullptr);
  LilvNode* presetClass = lilv_new_uri(host.World(), LV2_PRESETS__Preset);
  LilvNodes* presets = lilv_plugin_get_related(host.Plugin(), presetClass);
  // Adding or removing a bundled preset means changing this count.
  EXPECT_EQ(lilv_nodes_size(presets), 5u);
  LILV_FOREACH(nodes, i, presets) {
    const LilvNode* preset = lilv_nodes_get(presets, i);
    // A preset's port values are in the world only once its resource is loaded, so this must
    // precede building the state.
    lilv_world_load_resource(host.World(), preset);
    LilvState* state = lilv_state_new_from_world(host.World(), host.MapFeature(), preset);
    ASSERT_NE(state, nullptr) << lilv_node_as_uri(preset);
    // A static member gives lilv a plain function pointer. Its fatal assertions leave just the
    // callback, so the remaining ports are still checked.
    struct Check {
      static void Port(const char* symbol, void*, const void* value, uint32_t size, uint32_t) {
        ASSERT_EQ(size, sizeof(float));
        float x;
        std::memcpy(&x, value, sizeof x);
        const int p = ParamByName(symbol);
        ASSERT_GE(p, 0) << symbol;
        const auto v = WordOfPortValue(p, x);
        ASSERT_TRUE(v.has_value()) << symbol;
        // Converting back must give the identical float, so a value merely close to a table entry
        // fails.
        EXPECT_EQ(static_cast<float>(PortValueOfWord(p, *v)), x) << symbol;
      }
    };
    test::Lv2Instance instance(host, 48000);
    // Restoring hands the preset's port values to Check::Port, which checks them without setting
    // the instance's ports.
    lilv_state_restore(state, instance.Raw(), Check::Port, nullptr, 0, host.Features());
    lilv_state_free(state);
  }
  lilv_nodes_free(presets);
  lilv_node_free(presetClass);
}

TEST(Lv2Ports, Lv2infoReadsTheBundle) {
  // The search path is the bundle's parent folder, and standard error joins the output so that
  // complaints reach the text searched below.
  const std::string command =
      "LV2_PATH=" KV_LV2_BUNDLE "/.. lv2info urn:karvelo:eq > " KV_TEST_WORK "/lv2info.txt 2>&1";
  // The folder must exist before the shell opens the redirected file; a failure of either command
  // gives a nonzero status.
  ASSERT_EQ(std::system(("mkdir -p " KV_TEST_WORK " && " + command).c_str()), 0);
  FILE* f = std::fopen(KV_TEST_WORK "/lv2info.txt", "r");
  ASSERT_NE(f, nullptr);
  std::string text;
  // Longer lines arrive in pieces and are joined again in text, so the searches are unaffected.
  char line[512];
  while (std::fgets(line, sizeof line, f) != nullptr) text += line;
  std::fclose(f);
  EXPECT_NE(text.find("Karvelo Equalizer"), std::string::npos);
  // The run of spaces is part of the match and follows lv2info's column layout.
  EXPECT_NE(text.find("Has latency:       yes"), std::string::npos);
  EXPECT_EQ(text.find("error"), std::string::npos) << text;
}

}  // namespace
}  // namespace kv
