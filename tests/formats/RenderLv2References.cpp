// The LV2 plug-in's renderings of the format cases and its control inputs
// as the bundle describes them, into the folder named by
// KV_FORMAT_REFERENCES: what the VST3 and CLAP test hosts compare their
// plug-ins with. The later words are set between two runs, at their frame;
// bypass is the inverted `enabled` port.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lv2/PortMapping.h"
#include "lv2/PortTable.h"
#include "params/ParamBlock.h"
#include "params/ParamTable.h"
#include "tests/formats/FormatCases.h"
#include "tests/lv2/LilvHost.h"

namespace kv {
namespace {

void SetWords(test::Lv2Instance& instance, const char* words) {
  for (const auto& [p, v] : test::CaseWords(words))
    instance.Control(PortAt(PortOfWord(p)).symbol) = static_cast<float>(PortValueOfWord(p, v));
}

// One line per control input, in port order: index, minimum, maximum,
// default (as the bundle gives them), then the name.
void WritePorts(test::LilvHost& host, const std::string& path) {
  const LilvPlugin* plugin = host.Plugin();
  const uint32_t count = lilv_plugin_get_num_ports(plugin);
  std::vector<float> minimum(count), maximum(count), defaults(count);
  lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), defaults.data());
  LilvNode* control = lilv_new_uri(host.World(), LV2_CORE__ControlPort);
  LilvNode* input = lilv_new_uri(host.World(), LV2_CORE__InputPort);
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  for (uint32_t k = 0; k < count; ++k) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, k);
    if (!lilv_port_is_a(plugin, port, control) || !lilv_port_is_a(plugin, port, input)) continue;
    LilvNode* name = lilv_port_get_name(plugin, port);
    std::fprintf(f, "%u %.9g %.9g %.9g %s\n", k, minimum[k], maximum[k], defaults[k], lilv_node_as_string(name));
    lilv_node_free(name);
  }
  EXPECT_EQ(std::fclose(f), 0);
  lilv_node_free(control);
  lilv_node_free(input);
}

TEST(FormatReferences, Lv2Renderings) {
  const char* folder = std::getenv("KV_FORMAT_REFERENCES");
  ASSERT_NE(folder, nullptr) << "KV_FORMAT_REFERENCES names no folder";
  const test::StereoSignal input = test::CaseSignal();
  ASSERT_TRUE(test::WriteRendering(test::InputPath(folder), input));
  test::LilvHost host;
  ASSERT_NE(host.Plugin(), nullptr);
  WritePorts(host, test::PortsPath(folder));
  for (int i = 0; i < test::kFormatCaseCount; ++i) {
    const test::FormatCase& c = test::kFormatCases[i];
    test::Lv2Instance instance(host, test::kCaseRate);
    ASSERT_TRUE(instance.Valid());
    SetWords(instance, c.words);
    test::StereoSignal out = input;
    const uint32_t later = c.laterFrame;
    instance.Process(input.left.data(), input.right.data(), out.left.data(), out.right.data(), later, 480);
    SetWords(instance, c.laterWords);
    instance.Process(input.left.data() + later, input.right.data() + later, out.left.data() + later,
                     out.right.data() + later, test::kCaseFrames - later, 480);
    EXPECT_TRUE(test::WriteRendering(test::ReferencePath(folder, c), out)) << c.name;
  }
}

}  // namespace
}  // namespace kv
