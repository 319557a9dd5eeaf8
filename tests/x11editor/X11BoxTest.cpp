// A box's text laid out to its width: whole words where they fit, a word
// too long for a line (a path) broken between characters, nothing lost.
#include <gtest/gtest.h>

#include "x11editor/Utf8Text.h"
#include "x11editor/X11Box.h"

namespace kv {
namespace {

// Each line must fit in 200 pixels, and the lines joined must give back the text.
TEST(X11Box, LinesFitTheWidthAndKeepEveryCharacter) {
  const auto font = platform::SoftFont::ForFace("MS Shell Dlg", -11, 400);
  ASSERT_NE(font, nullptr);
  // The path is 137 characters without a space (8 + 120 + 9), so it can only fit by being broken
  // between characters. The é is two bytes but one character once decoded.
  const std::u32string path = DecodeUtf8("/home/u/" + std::string(120, 'x') + "/caf\xC3\xA9.kvq");
  const struct {
    std::u32string text;
    size_t lines;
  } cases[] = {
      {U"The file cannot be read.", 1},
      {U"First line\nsecond line", 2},
      {U"Cannot read the preset " + path + U": no such file.", 0},  // 0: several
  };
  for (const auto& c : cases) {
    const std::vector<std::u32string> lines = BoxLines(*font, c.text, 200);
    // A count of 0 asks only for four lines or more, as the exact number hangs on the font's
    // widths.
    if (c.lines != 0) EXPECT_EQ(lines.size(), c.lines);
    else EXPECT_GE(lines.size(), 4u);
    std::u32string joined;
    for (const std::u32string& line : lines) {
      EXPECT_LE(font->TextWidth(line), 200);
      joined += line;
    }
    std::u32string shown = c.text;
    std::erase_if(shown, [](char32_t ch) { return ch == U' ' || ch == U'\n'; });
    // Only spaces are dropped from the lines, so a newline left inside one would fail the
    // comparison.
    std::erase_if(joined, [](char32_t ch) { return ch == U' '; });
    EXPECT_EQ(joined, shown) << "no character is lost";
  }
}

TEST(X11Box, TheBoxGrowsWithItsTextUpToAFewLinesMore) {
  platform::Rect ok;
  const int shortHeight = BoxPicture("The file cannot be read.", ok).height;
  // BoxPicture fills in `ok` on each call, so its bottom edge is compared with the height from the
  // same call.
  EXPECT_EQ(ok.bottom, shortHeight - 14);
  const int longHeight = BoxPicture("Cannot read the preset /" + std::string(400, 'x') + ".kvq: no such file.", ok).height;
  EXPECT_GT(longHeight, shortHeight);
  EXPECT_EQ(ok.bottom, longHeight - 14) << "OK stays below the text";
  EXPECT_LT(BoxPicture(std::string(100000, 'x'), ok).height, 400) << "a runaway text does not fill the screen";
}

}  // namespace
}  // namespace kv
