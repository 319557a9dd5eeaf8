// The LV2 bundle against the module, so that a preset sounds the same in
// every format: each bundled preset sets its ports to the words of the
// factory preset file of the same name (as kvhost writes it through the
// 32-bit module), and the ports' defaults are the words the module starts an
// assignment with at 44.1 and 48 kHz. The bundle names its maintainer.
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "lv2/Lv2Uris.h"
#include "lv2/PortMapping.h"
#include "lv2/PortTable.h"
#include "lv2/Presets.h"
#include "params/ParamTable.h"
#include "settings/PresetFile.h"
#include "tests/lv2/LilvHost.h"
#include "tests/lv2/Signals.h"

namespace kv {
namespace {

// Runs the 32-bit build's kvhost with `arguments`; false when there is none.
bool RunKvhost(const std::string& arguments) {
  const std::string kvhost = std::string(KV_MODULE_BUILD) + "/tools/kvhost/kvhost";
  if (std::string(KV_MODULE_BUILD).empty() || access(kvhost.c_str(), X_OK) != 0) return false;
  const std::string command = "'" + kvhost + "' " + arguments + " > /dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return true;
}

AssignmentRecord ReadTextPreset(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  AssignmentRecord record;
  int version = -1;
  PresetStatus status;
  EXPECT_TRUE(ParsePreset(bytes, record, version, status)) << path << ": " << status.message;
  EXPECT_EQ(version, 0) << path << " is no text preset";
  return record;
}

// The word a port carries, as the record holds it.
int32_t WordOf(AssignmentRecord& record, int p) {
  if (p == bypass) return record.bypass;
  if (p == hq) return record.hq;
  if (p == abSelect) return record.abSelect;
  return record.ActiveMemory()[p];
}

// Every word port's value, read back as the word it names, equals the record's.
void ExpectPortsName(AssignmentRecord& record, const std::vector<float>& portValues, const std::string& what) {
  for (int k = 0; k < kPortCount; ++k) {
    if (PortAt(k).role != PortRole::Word) continue;
    const int p = PortAt(k).word;
    const std::optional<int32_t> word = WordOfPortValue(p, portValues[k]);
    ASSERT_TRUE(word.has_value()) << what << ": " << PortAt(k).symbol << " = " << portValues[k];
    EXPECT_EQ(ValueToText(p, *word), ValueToText(p, WordOf(record, p))) << what << ": " << PortAt(k).symbol;
  }
}

class Lv2AgainstModule : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(host.Plugin(), nullptr); }
  test::LilvHost host;
};

TEST_F(Lv2AgainstModule, BundledPresetsAreTheFactoryPresetFiles) {
  const std::string dir = test::WorkFolder("factory_presets");
  if (!RunKvhost("preset factory '" + dir + "'"))
    GTEST_SKIP() << "no 32-bit module build at \"" KV_MODULE_BUILD "\" (configure with -DKV_MODULE_BUILD=DIR)";
  for (const BundledPreset& preset : kBundledPresets) {
    SCOPED_TRACE(preset.id);
    AssignmentRecord file = ReadTextPreset(dir + "/" + preset.id + ".kvt");
    LilvNode* uri = lilv_new_uri(host.World(), (std::string(kPluginUri) + "#preset-" + preset.id).c_str());
    lilv_world_load_resource(host.World(), uri);
    LilvState* state = lilv_state_new_from_world(host.World(), host.MapFeature(), uri);
    lilv_node_free(uri);
    ASSERT_NE(state, nullptr) << "no LV2 preset " << preset.id;
    // NaN marks a port the preset leaves out.
    std::vector<float> values(kPortCount, std::numeric_limits<float>::quiet_NaN());
    lilv_state_emit_port_values(
        state,
        [](const char* symbol, void* to, const void* value, uint32_t size, uint32_t) {
          ASSERT_EQ(size, sizeof(float)) << symbol;
          for (int k = 0; k < kPortCount; ++k)
            if (std::strcmp(PortAt(k).symbol, symbol) == 0)
              std::memcpy(&(*static_cast<std::vector<float>*>(to))[k], value, sizeof(float));
        },
        &values);
    lilv_state_free(state);
    ExpectPortsName(file, values, std::string("preset ") + preset.id);
  }
}

TEST_F(Lv2AgainstModule, PortDefaultsAreTheModulesStartAtTheUsualRates) {
  std::vector<float> defaults(kPortCount);
  lilv_plugin_get_port_ranges_float(host.Plugin(), nullptr, nullptr, defaults.data());
  const std::string dir = test::WorkFolder("start_words");
  for (const char* rate : {"44100", "48000"}) {
    SCOPED_TRACE(rate);
    const std::string path = dir + "/start-" + rate + ".kvt";
    if (!RunKvhost(std::string("preset save '") + path + "' --rate " + rate))
      GTEST_SKIP() << "no 32-bit module build at \"" KV_MODULE_BUILD "\" (configure with -DKV_MODULE_BUILD=DIR)";
    AssignmentRecord start = ReadTextPreset(path);
    ExpectPortsName(start, defaults, std::string("the defaults against the module's start at ") + rate + " Hz");
  }
}

// Hosts show the plug-in "by" its maintainer.
TEST_F(Lv2AgainstModule, BundleNamesItsMaintainer) {
  LilvNode* author = lilv_plugin_get_author_name(host.Plugin());
  ASSERT_NE(author, nullptr);
  EXPECT_STREQ(lilv_node_as_string(author), "Karvelo");
  lilv_node_free(author);
}

}  // namespace
}  // namespace kv
