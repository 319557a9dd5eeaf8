// Text placement: one line centred or right-aligned stays in its rectangle,
// word-broken blocks break at spaces, and the fonts measure as requested.
#include <gtest/gtest.h>

#include "platform/soft/SoftPlatform.h"

namespace kv::platform {
namespace {

// Draws text on mid-grey paper and judges its placement by the pixels that are no longer paper, so
// the checks need no knowledge of glyph shapes. The fixture selects a 200 by 100 bitmap into a
// context with a transparent background, and InkOf scans that bitmap for the bounds of what was
// drawn. The last tests skip contexts and ask SoftFont directly for heights, widths and drawn
// lines.
constexpr Color kPaper = 0x808080;

struct Ink {
  // The bounds start inside out, so the first ink pixel replaces all four; a right edge still at
  // -1 means nothing was drawn.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive
  bool any() const { return right >= 0; }
};

class SoftTextDrawing : public ::testing::Test {
 protected:
  SoftTextDrawing() {
    bitmap = soft.CreateBitmap({200, 100}, kPaper);
    context = soft.CreateMemoryContext(0);
    soft.SelectObject(context, bitmap);
    // Without this the text's box would be filled white, and InkOf would measure the box instead
    // of the glyphs.
    soft.SetTransparentBackground(context);
  }
  Ink InkOf() const {
    const SoftBitmap b = soft.BitmapPixels(bitmap);
    Ink ink;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x)
        if (b.Pixel(x, y) != kPaper)
          ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
                 std::max(ink.bottom, y)};
    return ink;
  }

  SoftPlatform soft;
  BitmapHandle bitmap = 0;
  ContextHandle context = 0;
};

TEST_F(SoftTextDrawing, OneLineStaysInsideItsRectangle) {
  const FontHandle trimFont = soft.CreateTextFont("Times Roman", 12, 500);
  const FontHandle hostFont = soft.CreateHostFont();
  ASSERT_NE(trimFont, 0u);
  ASSERT_NE(hostFont, 0u);
  const struct {
    FontHandle font;
    const char* text;
    Rect rect;
    uint32_t align;
  } kCases[] = {
      {trimFont, "-12.50", {51, 11, 90, 32}, kTextRight},  // the trim value
      {trimFont, "0.00", {51, 11, 90, 32}, kTextRight},
      {hostFont, "-18.00", {92, 39, 155, 55}, kTextCenter},  // a value field
      {hostFont, "20k0", {77, 82, 143, 98}, kTextCenter},
      {hostFont, "Out 12", {66, 72, 131, 97}, kTextCenter},  // the channel label
  };
  for (const auto& c : kCases) {
    // Restores the paper, or the ink of earlier cases would widen the bounds.
    soft.FillRect(context, {0, 0, 200, 100}, soft.CreateSolidBrush(kPaper));
    soft.SelectObject(context, c.font);
    soft.DrawTextInRect(context, c.text, c.rect, kTextSingleLine | kTextVerticalCenter | c.align);
    const Ink ink = InkOf();
    ASSERT_TRUE(ink.any()) << c.text;
    EXPECT_GE(ink.left, c.rect.left) << c.text;
    EXPECT_LT(ink.right, c.rect.right) << c.text;
    EXPECT_GE(ink.top, c.rect.top) << c.text;
    EXPECT_LT(ink.bottom, c.rect.bottom) << c.text;
    if (c.align == kTextRight) {
      // For a right edge of 90 the last usable column is 89, and the ink must reach at least
      // column 87. The tolerance leaves room for blank columns at a glyph's side.
      EXPECT_GE(ink.right, c.rect.right - 3) << c.text;
    }
    if (c.align == kTextCenter) {
      // Right gap minus left gap. In the field from 92 to 155, ink in columns 110 to 135 would
      // leave 19 and 18, a slack of 1.
      const int slack = (c.rect.right - 1 - ink.right) - (ink.left - c.rect.left);
      EXPECT_LE(std::abs(slack), 3) << c.text;
    }
  }
}

TEST_F(SoftTextDrawing, TextWiderThanItsRectangleIsClipped) {
  soft.SelectObject(context, soft.CreateHostFont());
  // Only 20 columns wide. Centred text that is too wide sticks out on both sides, so both edges
  // are put to the test.
  const Rect narrow{40, 10, 60, 30};
  soft.DrawTextInRect(context, "a very long value", narrow, kTextSingleLine | kTextCenter);
  const Ink ink = InkOf();
  EXPECT_GE(ink.left, narrow.left);
  EXPECT_LT(ink.right, narrow.right);
}

TEST_F(SoftTextDrawing, BlocksBreakAtSpacesAndNewlines) {
  soft.SelectObject(context, soft.CreateHostFont());
  const Rect box{0, 0, 60, 100};
  // The newline forces a break before the last word; the other breaks have to come from the box's
  // width of 60.
  soft.DrawTextInRect(context, "one two three four\nfive", box, kTextWordBreak | kTextCenter);
  const Ink ink = InkOf();
  EXPECT_LT(ink.right, box.right);
  // Several lines of the host font's cell height.
  EXPECT_GE(ink.bottom - ink.top + 1, 3 * 10);
}

TEST_F(SoftTextDrawing, OpaqueTextFillsItsBoxInWhite) {
  const ContextHandle opaque = soft.CreateMemoryContext(0);
  // A bitmap can be selected into one memory context at a time, so the fixture's has to go first.
  // The new one keeps its default opaque background.
  soft.DeleteMemoryContext(context);
  soft.SelectObject(opaque, bitmap);
  soft.SelectObject(opaque, soft.CreateHostFont());
  soft.DrawTextInRect(opaque, "ab", {10, 10, 90, 40}, kTextSingleLine);
  EXPECT_EQ(soft.BitmapPixels(bitmap).Pixel(10, 10), 0xFFFFFFu);
  soft.DeleteMemoryContext(opaque);
}

TEST(SoftFonts, PositiveHeightsAreCellHeights) {
  const auto serif = SoftFont::ForFace("Times Roman", 12, 500);
  ASSERT_NE(serif, nullptr);
  EXPECT_EQ(serif->CellHeight(), 12);
  // A negative height asks for the character height without internal leading, so the cell may be
  // taller than 11.
  const auto sans = SoftFont::ForFace("MS Shell Dlg", -11, 400);
  ASSERT_NE(sans, nullptr);
  EXPECT_GE(sans->CellHeight(), 12);
  EXPECT_LT(sans->TextWidth("0.00"), sans->TextWidth("-18.00"));
}

// Code points draw what the same Latin-1 bytes draw, and past Latin-1 the
// font's own glyphs (Greek here), not its missing-glyph box.
TEST(SoftFonts, CodePointsDrawAsTheirLatin1BytesAndBeyond) {
  const auto sans = SoftFont::ForFace("MS Shell Dlg", -11, 400);
  ASSERT_NE(sans, nullptr);
  // Takes either string type and draws black on fresh paper, so two results can be compared as
  // whole images.
  auto drawn = [&](auto text) {
    SoftBitmap b(60, 20, kPaper);
    sans->DrawLine(b, 2, 2, text, 0x000000, {0, 0, 60, 20});
    return b;
  };
  EXPECT_EQ(drawn(std::string_view("caf\xE9")).rgb, drawn(std::u32string_view(U"caf\u00E9")).rgb);
  EXPECT_EQ(sans->TextWidth("caf\xE9"), sans->TextWidth(U"caf\u00E9"));
  const std::u32string missing = U"\U000F0000";  // a private-use code point no font draws
  // If the font lacked Omega, both would show the same missing-glyph box and the images would be
  // equal.
  EXPECT_NE(drawn(std::u32string_view(U"\u03A9")).rgb, drawn(std::u32string_view(missing)).rgb);
  EXPECT_GT(sans->TextWidth(U"\u03A9\u03B1"), 0);
}

}  // namespace
}  // namespace kv::platform
