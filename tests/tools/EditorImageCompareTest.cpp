/*
 * Tests the BMP reader with tiny files built byte by byte, and the comparison with bitmaps changed
 * at chosen pixels. SmallBmp builds a valid file, the refusal test spoils one property of it at a
 * time, and WriteTemp puts the bytes on disk because the reader takes a path. The comparison test
 * takes its coordinates from the layout's own rectangles, so it follows them when they move.
 */
#include "tests/tools/EditorImageCompare.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "params/ParamBlock.h"

namespace kv {
namespace {

using platform::Rgb;
using platform::SoftBitmap;

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A 3 x 2 BMP (rows padded from 9 to 12 bytes); pixel (x, y) is Rgb(10x + y, 100 + x, 200 + y).
std::vector<uint8_t> SmallBmp(bool topDown, uint16_t bits = 24) {
  // The filler stays in the row padding and in header bytes 34 to 53, so a reader that mistook
  // padding for pixels would return wrong colours.
  std::vector<uint8_t> b(54 + 2 * 12, 0xEE);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 6, 0);
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, 3);
  // A height of -2, stored as FE FF FF FF, marks the rows as top-down.
  Put32(b, 22, topDown ? static_cast<uint32_t>(-2) : 2u);
  b[26] = 1;
  b[27] = 0;
  b[28] = static_cast<uint8_t>(bits);
  b[29] = 0;
  Put32(b, 30, 0);
  for (int y = 0; y < 2; ++y) {
    const size_t row = 54 + 12 * static_cast<size_t>(topDown ? y : 1 - y);
    for (int x = 0; x < 3; ++x) {
      // Blue comes first in the file, so the red of Rgb(10x + y, ...) goes into the third byte.
      b[row + 3 * x] = static_cast<uint8_t>(200 + y);
      b[row + 3 * x + 1] = static_cast<uint8_t>(100 + x);
      b[row + 3 * x + 2] = static_cast<uint8_t>(10 * x + y);
    }
  }
  return b;
}

std::string WriteTemp(const std::vector<uint8_t>& bytes) {
  // One file per test and process: ctest runs the tests of this program side by side.
  const std::string path = testing::TempDir() + "kv_image_compare_" +
                           testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(getpid()) + ".bmp";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

TEST(ReadBmp24, ReadsBothRowOrdersWithPaddedRows) {
  // Both rounds write the same path, as its name depends on test and process only; the second file
  // replaces the first.
  for (bool topDown : {false, true}) {
    SoftBitmap image;
    std::string error;
    ASSERT_TRUE(ReadBmp24(WriteTemp(SmallBmp(topDown)).c_str(), image, error)) << error;
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(image.Pixel(x, y), Rgb(10 * x + y, 100 + x, 200 + y)) << x << "," << y;
  }
}

TEST(ReadBmp24, RefusesOtherFormatsAndShortFiles) {
  std::vector<uint8_t> thirtyTwo = SmallBmp(false, 32);
  std::vector<uint8_t> shortened = SmallBmp(false);
  // Cuts a single padding byte of the last stored row, not a pixel. The reader still refuses: 77 -
  // 54 = 23 bytes are left where 2 rows of 12 need 24.
  shortened.resize(shortened.size() - 1);
  std::vector<uint8_t> notBmp = SmallBmp(false);
  notBmp[0] = 'P';
  std::vector<uint8_t> compressed = SmallBmp(false);
  Put32(compressed, 30, 1);
  for (const auto& bytes : {thirtyTwo, shortened, notBmp, compressed}) {
    SoftBitmap image;
    std::string error;
    EXPECT_FALSE(ReadBmp24(WriteTemp(bytes).c_str(), image, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(CompareOutsideText, IgnoresEveryTextRectangleButNothingBeside) {
  const SoftBitmap a(kEditorWidth, kEditorHeight, Rgb(40, 50, 40));
  SoftBitmap b = a;
  for (const LayoutRect& r : EditorTextRects()) {
    b.SetPixel(r.left, r.top, Rgb(255, 255, 255));
    // right and bottom still belong to the rectangle, so this corner must be ignored like the
    // opposite one.
    b.SetPixel(r.right, r.bottom, Rgb(255, 255, 255));
  }
  EXPECT_EQ(CompareOutsideText(a, b).differing, 0);

  const LayoutRect& monitorField = *ValueFieldOf(monitor);
  // One column past the inclusive right edge, the nearest pixel that must count. The white corners
  // stay in b, so the 2 expected below also shows that they are still skipped.
  b.SetPixel(monitorField.right + 1, monitorField.top, Rgb(0, 0, 0));
  b.SetPixel(TrimValueRect().left - 1, TrimValueRect().bottom, Rgb(0, 0, 0));
  const ImageDifference d = CompareOutsideText(a, b);
  EXPECT_TRUE(d.sameSize);
  EXPECT_EQ(d.differing, 2);
  ASSERT_EQ(d.first.size(), 2u);
  // The list runs row by row, so this expects the monitor pixel to come before the trim pixel in
  // that order.
  EXPECT_EQ(d.first[0].x, monitorField.right + 1);
  EXPECT_EQ(d.first[0].y, monitorField.top);
  EXPECT_EQ(DifferenceImage(a, b).Pixel(monitorField.right + 1, monitorField.top), Rgb(255, 0, 255));
}

TEST(CompareOutsideText, DifferentSizesNeverMatch) {
  // One row fewer is enough to make the sizes unequal.
  EXPECT_FALSE(CompareOutsideText(SoftBitmap(642, 370), SoftBitmap(642, 369)).sameSize);
}

}  // namespace
}  // namespace kv
