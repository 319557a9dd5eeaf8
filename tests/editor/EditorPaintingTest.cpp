// What the painted face shows for a given assignment.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/Layout.h"
#include "params/ParamTable.h"
#include "tests/fixtures/FakeHost.h"

namespace kv::test {
namespace {

int ColumnOfHz(double hz) { return 26 + static_cast<int>(std::lround((std::log10(hz) - 1.0) / 0.0065)); }

// A host with one assignment and its editor already open. host has to stay declared before slot,
// because members are initialised in that order and slot's initialiser calls host.
struct OpenEditor {
  FakeHost host;
  int32_t slot = host.Create(0);
  OpenEditor() { host.Command(6, slot, 0); }
  // A picture of the window at the time of the call; tests call it again after Repaint to see a
  // change.
  platform::SoftBitmap Face() { return host.desktop().WindowPixels(host.module().editor.window); }
  platform::SoftBitmap Bitmap(int which) {
    return host.desktop().BitmapPixels(host.module().resources.bitmaps[which]);
  }
  // The rectangle of the face shows `bitmap` from its own top-left corner.
  bool Shows(const LayoutRect& r, int bitmap) {
    // Both pictures are fetched once, ahead of the loops, rather than for each pixel.
    const auto face = Face(), b = Bitmap(bitmap);
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x)
        if (face.Pixel(r.left + x, r.top + y) != b.Pixel(x, y)) return false;
    return true;
  }
  // The rectangle of the face equals the skin there.
  bool ShowsSkin(const LayoutRect& r) {
    // Unlike in Shows, face and skin share coordinates here, so the same x and y index both.
    const auto face = Face(), skin = Bitmap(kMainBit);
    for (int y = r.top; y <= r.bottom; ++y)
      for (int x = r.left; x <= r.right; ++x)
        if (face.Pixel(x, y) != skin.Pixel(x, y)) return false;
    return true;
  }
  // Needed after a test writes a live word directly. The null rectangle marks the whole window,
  // and UpdateWindow paints at once instead of waiting for the message loop.
  void Repaint() {
    host.desktop().InvalidateRect(host.module().editor.window, nullptr, false);
    host.desktop().UpdateWindow(host.module().editor.window);
  }
};

// The handle's centre row is 230 plus the position: 55 gives row 285, and 5 gives row 235.
TEST(EditorPainting, TheTrimHandleSitsAtItsPosition) {
  OpenEditor e;
  const auto face = e.Face();
  EXPECT_EQ(face.Pixel(579, 285), 0x89F6FFu);  // centre row of trim 55
  EXPECT_EQ(face.Pixel(579, 282), 0x000000u);  // the handle's black body
  EXPECT_EQ(face.Pixel(579, 289), 0x000000u);
  e.host.module().slots[e.slot].live.Set(trim, 5);
  e.Repaint();
  EXPECT_EQ(e.Face().Pixel(579, 235), 0x89F6FFu);
}

TEST(EditorPainting, EveryModeShowsItsButtonAndOffShowsTheSkin) {
  OpenEditor e;
  EXPECT_TRUE(e.ShowsSkin(BandButton(3)));
  // Indexed by the mode's number. The -1 stands for off, which has no bitmap, and the loop starts
  // at 1 so that it is never looked up.
  const int bitmaps[6] = {-1, kLRButtonBit, kLButtonBit, kRButtonBit, kMButtonBit, kSButtonBit};
  for (int mode = 1; mode <= 5; ++mode) {
    e.host.module().slots[e.slot].live.Set(b3Mode, mode);
    e.Repaint();
    EXPECT_TRUE(e.Shows(BandButton(3), bitmaps[mode])) << mode;
  }
}

TEST(EditorPainting, SwitchedControlsShowTheirBitmaps) {
  OpenEditor e;
  Assignment& a = e.host.module().slots[e.slot];
  a.live.Set(bypass, 1);
  a.live.Set(hq, 1);
  a.live.Set(abSelect, 1);
  a.live.Set(b5Type, 1);
  a.live.Set(b2Type, 0);
  e.host.module().trackLink = 0;
  e.Repaint();
  EXPECT_TRUE(e.Shows(LayoutOf(Control::BypassLamp), kBypassBtnBit));
  EXPECT_TRUE(e.Shows(LayoutOf(Control::HQButton), kHQOnButtonBit));
  EXPECT_TRUE(e.Shows(LayoutOf(Control::ABButton), kBButtonBit));
  EXPECT_TRUE(e.Shows(*TypeButton(5), kTypeButtonBit));
  EXPECT_TRUE(e.ShowsSkin(*TypeButton(2)));
}

TEST(EditorPainting, ValueTextsStayInsideTheirFields) {
  OpenEditor e;
  const auto face = e.Face(), skin = e.Bitmap(kMainBit);
  // Text is drawn over the skin only within the value fields.
  for (int p = b1Freq; p <= b7Slope; ++p) {
    const LayoutRect& f = *ValueFieldOf(p);
    int changed = 0;
    for (int y = f.top; y <= f.bottom; ++y)
      for (int x = f.left; x <= f.right; ++x) changed += face.Pixel(x, y) != skin.Pixel(x, y);
    // Asking for more than ten changed pixels makes sure a text was really drawn; otherwise an
    // empty field would pass the border checks below.
    EXPECT_GT(changed, 10) << Info(p).name;
    // Starts and ends one column outside the field, so the corners of the surrounding frame are
    // covered as well.
    for (int x = f.left - 1; x <= f.right + 1; ++x) {
      EXPECT_EQ(face.Pixel(x, f.top - 1), skin.Pixel(x, f.top - 1)) << Info(p).name;
      EXPECT_EQ(face.Pixel(x, f.bottom + 1), skin.Pixel(x, f.bottom + 1)) << Info(p).name;
    }
  }
}

TEST(EditorPainting, MetersFollowThePlayPositionAndKeepTheClipMark) {
  OpenEditor e;
  Module& m = e.host.module();
  m.slots[e.slot].live.Set(hq, 0);
  m.Apply(e.slot, -1);
  e.host.Start(e.slot);
  // 64 frames of two channels. 8388607 is 2^23 - 1, the largest signed 24-bit sample, so the first
  // block drives the meters to full and sets the clip mark.
  std::vector<int32_t> loud(2 * 64, 8388607), quiet(2 * 64, 0);
  e.host.Process(e.slot, loud, 1000);
  e.host.Process(e.slot, quiet, 2000);
  // One short of the loud block's position, 1000. Both blocks are already processed, so a meter
  // that followed processing instead of playing would show something here.
  e.host.record().playPosition = 999;
  m.FxChangePosition();
  EXPECT_TRUE(e.ShowsSkin({616, 227, 624, 342}));  // not due yet
  e.host.record().playPosition = 1000;
  m.FxChangePosition();
  const auto strip = e.Bitmap(kMeterBit);
  // Rows of the face map to the strip by subtracting 226, and columns by subtracting 616: 341
  // becomes 115, 230 becomes 4 and 240 becomes 14.
  EXPECT_EQ(e.Face().Pixel(616, 341), strip.Pixel(0, 115));  // bottom of a full bar
  EXPECT_EQ(e.Face().Pixel(617, 230), strip.Pixel(1, 4));    // the clip mark
  e.host.record().playPosition = 2000;
  m.FxChangePosition();  // 102 after the fall-back of two steps
  EXPECT_EQ(e.Face().Pixel(616, 240), strip.Pixel(0, 14));
  EXPECT_EQ(e.Face().Pixel(617, 230), strip.Pixel(1, 4));  // the clip mark stays
  e.host.Command(3, e.slot);  // stop refreshes the meter area
  EXPECT_TRUE(e.ShowsSkin({616, 227, 624, 342}));
}

TEST(EditorPainting, WithTheEditorClosedTheResponseIsNeitherComputedNorDrawn) {
  FakeHost host;
  const int32_t slot = host.Create(0);
  Module& m = host.module();
  m.slots[slot].live.Set(b4Mode, modeLR);
  m.slots[slot].live.Set(b4Gain, 144);
  m.Apply(slot, b4Gain);
  // Taken before ComputeResponse, so the comparison afterwards would reveal a curve drawn into the
  // skin's bitmap.
  const auto skinBefore = host.desktop().BitmapPixels(m.resources.bitmaps[kMainBit]);
  m.ComputeResponse(slot, -1);
  // Exactly zero, not nearly: band 4 is on with full gain, so a computed response would have left
  // a value here.
  EXPECT_EQ(m.responses[slot].db[4][334], 0.0);
  EXPECT_EQ(host.desktop().BitmapPixels(m.resources.bitmaps[kMainBit]).rgb, skinBefore.rgb);
  host.Command(6, slot, 0);  // opening computes every band
  // Gain index 144 is 72 quarter-dB steps above the middle entry, 72, hence 18 dB at the band's 2
  // kHz. The tolerance allows for the column not falling exactly on that frequency.
  EXPECT_NEAR(m.responses[slot].db[4][ColumnOfHz(2000)], 18.0, 0.1);
}

}  // namespace
}  // namespace kv::test
