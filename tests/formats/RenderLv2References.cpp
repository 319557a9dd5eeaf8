// The LV2 plug-in's renderings of the format cases, into the folder named
// by KV_FORMAT_REFERENCES: what the VST3 and CLAP test hosts compare their
// plug-ins with, bit for bit. The later words are set between two runs, at
// their frame; bypass is the inverted `enabled` port.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

TEST(FormatReferences, Lv2Renderings) {
  const char* folder = std::getenv("KV_FORMAT_REFERENCES");
  ASSERT_NE(folder, nullptr) << "KV_FORMAT_REFERENCES names no folder";
  const test::StereoSignal input = test::CaseSignal();
  ASSERT_TRUE(test::WriteRendering(test::InputPath(folder), input));
  test::LilvHost host;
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
