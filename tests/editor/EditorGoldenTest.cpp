// The painted editor against stored pictures of it. A change to the skin or
// the painting shows here first; when it is meant, regenerate the pictures
// with KV_UPDATE_GOLDEN=1 and review them like code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "params/ParamTable.h"
#include "platform/soft/PngFile.h"
#include "tests/fixtures/EditorRig.h"

namespace kv::test {
namespace {

// The folder comes from KV_SOURCE_DIR, or is the current directory when that is unset, so "busy"
// then becomes ./tests/editor/golden/busy.png.
std::string GoldenPath(const char* name) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  return std::string(source != nullptr ? source : ".") + "/tests/editor/golden/" + name + ".png";
}

// Takes the face as the desktop holds it now, so the caller must have opened the editor first.
// With KV_UPDATE_GOLDEN set to anything, even an empty text, it writes the picture and returns
// before comparing. A failed ASSERT leaves only this helper, not the test that called it.
void ExpectLooksLikeGolden(EditorRig& rig, const char* name) {
  const platform::SoftBitmap face = rig.desktop.WindowPixels(rig.editor.window);
  const std::string golden = GoldenPath(name);
  if (std::getenv("KV_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(platform::WritePng(face, golden.c_str())) << golden;
    return;
  }
  platform::SoftBitmap expected;
  ASSERT_TRUE(platform::ReadPng(golden.c_str(), expected)) << golden << " is missing";
  // Both sizes must agree before the loops, which use the face's width and height to index both
  // pictures.
  ASSERT_EQ(expected.width, face.width);
  ASSERT_EQ(expected.height, face.height);
  int differing = 0, firstX = -1, firstY = -1;
  platform::SoftBitmap difference(face.width, face.height);
  for (int y = 0; y < face.height; ++y)
    for (int x = 0; x < face.width; ++x)
      if (face.Pixel(x, y) != expected.Pixel(x, y)) {
        // The count is still 0 only at the first mismatch. Rows are scanned top down, so that is
        // the leftmost differing pixel of the topmost differing row.
        if (differing++ == 0) firstX = x, firstY = y;
        difference.SetPixel(x, y, 0xFFFFFF);
      }
  if (differing != 0) {
    // Bare file names put both pictures in the working folder, leaving the stored one untouched.
    const std::string actual = std::string(name) + "-actual.png", marks = std::string(name) + "-difference.png";
    platform::WritePng(face, actual.c_str());
    platform::WritePng(difference, marks.c_str());
  }
  EXPECT_EQ(differing, 0) << name << ": first at " << firstX << ", " << firstY
                          << "; the picture and the differences are in the test's working folder";
}

TEST(EditorGolden, DefaultAssignment) {
  EditorRig rig;
  rig.Open(rig.Create(0));
  ExpectLooksLikeGolden(rig, "default");
}

TEST(EditorGolden, BusyAssignment) {
  EditorRig rig(44100);
  const int32_t slot = rig.Create(33);
  const char* settings[][2] = {
      {"b1Mode", "LR"}, {"b1Freq", "40"},     {"b1Slope", "24"},  {"b2Mode", "M"},     {"b2Gain", "-3.00"},
      {"b3Mode", "L"},  {"b3Gain", "4.50"},   {"b3Freq", "400"},  {"b4Mode", "R"},     {"b4Gain", "-6.00"},
      {"b4Width", "0.5"}, {"b5Mode", "LR"},   {"b5Gain", "2.50"}, {"b6Mode", "S"},     {"b6Gain", "5.00"},
      {"b6Type", "peak"}, {"b7Mode", "LR"},   {"b7Freq", "15k0"}, {"trim", "-3.25"},   {"monitor", "M"},
      {"bypass", "on"},   {"abSelect", "B"},
  };
  // Each text becomes its parameter's word here, so the table above can stay in readable values.
  for (const auto& s : settings) rig.SetWord(slot, ParamByName(s[0]), *TextToValue(ParamByName(s[0]), s[1]));
  // Set before Open, so the first painting already shows it and no repaint is needed.
  rig.editor.trackLink = 0;
  rig.Open(slot);
  ExpectLooksLikeGolden(rig, "busy");
}

}  // namespace
}  // namespace kv::test
