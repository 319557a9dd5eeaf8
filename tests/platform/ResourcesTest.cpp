// The module's resources as the soft backend finds them: every bitmap by
// name in any case at its exact size, the cursor with its hot spot.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "platform/soft/SoftPlatform.h"
#include "resources/SkinResources.h"

namespace kv::platform {
namespace {

std::string Cased(const char* name, bool upper) {
  std::string s(name);
  for (char& c : s) c = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
  return s;
}

TEST(Resources, EveryBitmapLoadsByNameInAnyCaseAtItsSize) {
  SoftPlatform soft;
  for (const resources::BitmapResource& r : resources::kBitmapResources) {
    for (const std::string& name : {std::string(r.name), Cased(r.name, true), Cased(r.name, false)}) {
      const BitmapHandle b = soft.LoadBitmapResource(name.c_str());
      ASSERT_NE(b, 0u) << name;
      const Size size = soft.BitmapSize(b);
      EXPECT_EQ(size.width, r.width) << name;
      EXPECT_EQ(size.height, r.height) << name;
      soft.DeleteObject(b);
    }
  }
  EXPECT_EQ(soft.LoadBitmapResource("PlugIn_Main"), 0u);
  EXPECT_EQ(soft.LoadBitmapResource("Plus_Minus_Cursor"), 0u);  // a cursor, not a bitmap
}

TEST(Resources, CursorIsMonochromeWithItsHotSpot) {
  SoftPlatform soft;
  const CursorHandle cursor = soft.LoadCursorResource("plus_minus_cursor");
  ASSERT_NE(cursor, 0u);
  SoftCursorImage image;
  ASSERT_TRUE(soft.DescribeCursor(cursor, image));
  EXPECT_EQ(image.width, resources::kCursorSize);
  EXPECT_EQ(image.height, resources::kCursorSize);
  EXPECT_EQ(image.hotSpot.x, 15);
  EXPECT_EQ(image.hotSpot.y, 15);
  // The hot spot lies on the arrow's black shaft; the corners show what is below.
  EXPECT_EQ(image.andMask[15 * 32 + 15], 0);
  EXPECT_EQ(image.xorMask[15 * 32 + 15], 0);
  EXPECT_EQ(image.andMask[0], 1);
  soft.SetCursor(cursor);
  EXPECT_EQ(soft.CurrentCursor(), cursor);
  soft.DestroyCursor(cursor);
  EXPECT_EQ(soft.CurrentCursor(), 0u);
  EXPECT_EQ(soft.LoadCursorResource("PlugIn_Main_Bit"), 0u);
}

// The bitmap column of a frequency on the graph's axis (the graph starts at
// editor column 12, its curves at 26).
int GridColumn(double hz) {
  return 26 - static_cast<int>(std::trunc((std::log10(hz) - 1.0) / -0.0065)) - 12;
}

TEST(Resources, GraphBackgroundsDrawTheirGridOnBlack) {
  SoftPlatform soft;
  for (const char* name : {"PlugIn_Back_6_Bit", "PlugIn_Back_12_Bit", "PlugIn_Back_24_Bit"}) {
    const SoftBitmap b = soft.BitmapPixels(soft.LoadBitmapResource(name));
    ASSERT_EQ(b.width, 537);
    const int between = GridColumn(150);  // no line between 100 and 200 Hz there
    // Seven dB lines 18 rows apart, the middle one on row 75, across the curves.
    for (int row = 75 - 54; row <= 75 + 54; row += 18) EXPECT_NE(b.Pixel(between, row), 0u) << name;
    EXPECT_EQ(b.Pixel(between, 76), 0u) << name;
    EXPECT_EQ(b.Pixel(between, 30), 0u) << name;
    // Frequency lines where the axis puts them, black beside them.
    for (double hz : {20.0, 100.0, 1000.0, 10000.0, 20000.0}) {
      EXPECT_NE(b.Pixel(GridColumn(hz), 30), 0u) << name << " " << hz;
      EXPECT_EQ(b.Pixel(GridColumn(hz) + 2, 30), 0u) << name << " " << hz;
    }
  }
}

TEST(Resources, MeterStripHoldsClipMarkAndBarRows) {
  SoftPlatform soft;
  const SoftBitmap strip = soft.BitmapPixels(soft.LoadBitmapResource("PlugIn_Meter_Bit"));
  ASSERT_EQ(strip.height, 118);
  for (int row = 1; row <= 9; ++row) EXPECT_GT(RedOf(strip.Pixel(1, row)), 200) << row;
  EXPECT_LT(RedOf(strip.Pixel(1, 10)), 40);  // a gap between the clip mark and the bar
  // The bar of level L is rows 116 - L .. 115: red at the top, green at the bottom.
  const Color top = strip.Pixel(1, 116 - 103), bottom = strip.Pixel(1, 115);
  EXPECT_GT(RedOf(top), 150);
  EXPECT_LT(GreenOf(top), 120);
  EXPECT_GT(GreenOf(bottom), 150);
  EXPECT_LT(RedOf(bottom), 120);
}

}  // namespace
}  // namespace kv::platform
