// Raster semantics the editor and the graph rely on.
#include <gtest/gtest.h>

#include "platform/soft/SoftPlatform.h"

namespace kv::platform {
namespace {

// Checks pixel by pixel what lines, fills, blits and single pixels change on a small surface, and
// that null or deleted handles change nothing. The fixture keeps a 16 by 12 bitmap of colour 0
// selected into a memory context. Tests draw through the context and read back through the bitmap
// handle, one pixel with At or the whole surface with Count. Colours hold red in the lowest byte
// and blue in the third.
constexpr Color kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

class SoftDrawing : public ::testing::Test {
 protected:
  SoftDrawing() {
    bitmap = soft.CreateBitmap({16, 12}, 0);
    context = soft.CreateMemoryContext(0);
    soft.SelectObject(context, bitmap);
  }
  ~SoftDrawing() override { soft.DeleteMemoryContext(context); }
  Color At(int x, int y) const { return soft.BitmapPixels(bitmap).Pixel(x, y); }
  int Count(Color c) const {
    const SoftBitmap b = soft.BitmapPixels(bitmap);
    int n = 0;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) n += b.Pixel(x, y) == c;
    return n;
  }

  SoftPlatform soft;
  BitmapHandle bitmap = 0;
  ContextHandle context = 0;
};

// A line covers as many pixels as its longer axis is long: from column 2 to 9 that is columns 2 to
// 8, seven pixels.
TEST_F(SoftDrawing, LinesLeaveOutTheirEndPoint) {
  soft.SelectObject(context, soft.CreatePen(kRed));
  const BrushHandle black = soft.CreateSolidBrush(0);
  const struct {
    Point from, to;
    int pixels;
  } kCases[] = {{{2, 5}, {9, 5}, 7}, {{4, 9}, {4, 1}, 8}, {{1, 1}, {6, 6}, 5}, {{3, 3}, {3, 3}, 0}};
  for (const auto& c : kCases) {
    // Wipes the previous case, since Count looks at the whole surface.
    soft.FillRect(context, {0, 0, 16, 12}, black);
    soft.MoveTo(context, c.from.x, c.from.y);
    soft.LineTo(context, c.to.x, c.to.y);
    EXPECT_EQ(Count(kRed), c.pixels);
    EXPECT_EQ(At(c.to.x, c.to.y), 0u) << "end point drawn";
    // With no length the start is also the end point, which has to stay black.
    if (c.pixels > 0) {
      EXPECT_EQ(At(c.from.x, c.from.y), kRed);
    }
  }
  // The end point becomes the current position: a second segment continues there.
  soft.MoveTo(context, 0, 0);
  soft.LineTo(context, 3, 0);
  soft.LineTo(context, 3, 3);
  EXPECT_EQ(At(3, 0), kRed);
  EXPECT_EQ(At(3, 3), 0u);
}

TEST_F(SoftDrawing, BlitsCopyOrAndBlacken) {
  const BitmapHandle source = soft.CreateBitmap({4, 4}, kBlue);
  const ContextHandle from = soft.CreateMemoryContext(0);
  soft.SelectObject(from, source);
  soft.FillRect(context, {0, 0, 16, 12}, soft.CreateSolidBrush(kRed));

  // Painting ORs the source in, so red under blue gives 0xFF00FF in columns 2 to 5, and column 6
  // keeps its red.
  soft.Blit(context, 2, 2, 4, 4, from, 0, 0, RasterOp::SourcePaint);
  EXPECT_EQ(At(2, 2), kRed | kBlue);
  EXPECT_EQ(At(6, 2), kRed);

  soft.Blit(context, 8, 2, 4, 4, from, 0, 0, RasterOp::SourceCopy);
  EXPECT_EQ(At(8, 2), kBlue);

  soft.Blit(context, 0, 8, 16, 4, 0, 0, 0, RasterOp::Blackness);  // no source needed
  EXPECT_EQ(At(5, 9), 0u);
  EXPECT_EQ(At(5, 7), kRed);

  // A source smaller than the copy and a target edge: only what both hold changes.
  soft.Blit(context, 14, 0, 6, 6, from, 0, 0, RasterOp::SourceCopy);
  // The target ends the copy after columns 14 and 15, the source after rows 0 to 3. Row 5 was
  // asked for but has no source pixel.
  EXPECT_EQ(At(15, 3), kBlue);
  EXPECT_EQ(At(15, 5), kRed);
  soft.DeleteMemoryContext(from);
}

TEST_F(SoftDrawing, FillsExcludeRightAndBottomAndPixelsSetOne) {
  // Columns 2 to 4 and rows 3 to 6 are filled, so (4, 6) is the last pixel inside.
  soft.FillRect(context, {2, 3, 5, 7}, soft.CreateSolidBrush(kGreen));
  EXPECT_EQ(Count(kGreen), 3 * 4);
  EXPECT_EQ(At(4, 6), kGreen);
  EXPECT_EQ(At(5, 6), 0u);
  soft.SetPixel(context, 10, 10, kWhite);
  EXPECT_EQ(At(10, 10), kWhite);
}

TEST_F(SoftDrawing, BitmapLivesInOneMemoryContextAtATime) {
  const ContextHandle other = soft.CreateMemoryContext(0);
  EXPECT_EQ(soft.SelectObject(other, bitmap), 0u);
  soft.DeleteMemoryContext(context);
  // The bitmap is free again once its context is gone; zero keeps the destructor from passing on
  // the deleted handle.
  context = 0;
  EXPECT_NE(soft.SelectObject(other, bitmap), 0u);
  soft.DeleteMemoryContext(other);
}

TEST_F(SoftDrawing, NullAndStaleHandlesDrawNothing) {
  soft.Blit(context, 0, 0, 4, 4, 0, 0, 0, RasterOp::SourceCopy);
  soft.Blit(0, 0, 0, 4, 4, context, 0, 0, RasterOp::SourceCopy);
  EXPECT_EQ(soft.SelectObject(context, 0), 0u);
  soft.FillRect(context, {0, 0, 4, 4}, 0);
  soft.DrawTextInRect(0, "x", {0, 0, 16, 12}, kTextSingleLine);
  soft.MoveTo(0, 1, 1);
  soft.LineTo(0, 5, 5);
  soft.SetPixel(0, 1, 1, kWhite);
  soft.DeleteObject(0);
  EXPECT_EQ(soft.BitmapSize(0).width, 0);
  const PenHandle pen = soft.CreatePen(kRed);
  soft.DeleteObject(pen);
  soft.DeleteObject(pen);
  EXPECT_EQ(soft.SelectObject(context, pen), 0u);
  // All 192 pixels still hold the initial 0, so none of the calls above drew.
  EXPECT_EQ(Count(0), 16 * 12);
}

}  // namespace
}  // namespace kv::platform
