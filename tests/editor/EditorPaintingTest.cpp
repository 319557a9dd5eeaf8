// What the painted face shows for a given assignment.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/Layout.h"
#include "params/ParamTable.h"
#include "tests/fixtures/EditorRig.h"
#include "tests/fixtures/SamePixels.h"

namespace kv::test {
namespace {

// The inverse of the frequency axis, where column c stands for 10^((c - 26) x 0.0065 + 1) Hz. 10
// Hz gives column 26; 2000 Hz gives 2.30103 / 0.0065 = 354.0, so column 380.
int ColumnOfHz(double hz) { return 26 + static_cast<int>(std::lround((std::log10(hz) - 1.0) / 0.0065)); }

// An editor already open on one new assignment. The member order matters: slot's initializer
// creates the assignment through rig, so rig must be declared first, and the constructor body
// opens the window once both exist.
struct OpenEditor {
  EditorRig rig;
  int32_t slot = rig.Create(0);
  OpenEditor() { rig.Open(slot); }
  platform::SoftBitmap Face() { return rig.desktop.WindowPixels(rig.editor.window); }
  platform::SoftBitmap Bitmap(int which) { return rig.desktop.BitmapPixels(rig.resources.bitmaps[which]); }
  // The rectangle of the face shows `bitmap` from its own top-left corner.
  bool Shows(const LayoutRect& r, int bitmap) {
    // Both pictures are fetched once, before the loops; the face is read at the rectangle's
    // offset, the bitmap from 0, 0.
    const auto face = Face(), b = Bitmap(bitmap);
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x)
        if (face.Pixel(r.left + x, r.top + y) != b.Pixel(x, y)) return false;
    return true;
  }
  // The rectangle of the face equals the skin there.
  bool ShowsSkin(const LayoutRect& r) { return SamePixelsIn(Face(), Bitmap(kMainBit), r); }
  // The tests write words straight into the live block, then call this to have them shown. A null
  // rectangle marks the whole window, and UpdateWindow paints it at once, so the next Face() has
  // the new state.
  void Repaint() {
    rig.desktop.InvalidateRect(rig.editor.window, nullptr, false);
    rig.desktop.UpdateWindow(rig.editor.window);
  }
};

TEST(EditorPainting, TheTrimHandleSitsAtItsPosition) {
  OpenEditor e;
  const auto face = e.Face();
  EXPECT_EQ(face.Pixel(579, 285), 0x89F6FFu);  // centre row of trim 55
  EXPECT_EQ(face.Pixel(579, 282), 0x000000u);  // the handle's black body
  EXPECT_EQ(face.Pixel(579, 289), 0x000000u);
  e.rig.slots[e.slot].live.Set(trim, 5);
  e.Repaint();
  // The handle moves one row per trim step: 55 sits at row 285, so 5 sits 50 rows higher, at 235.
  EXPECT_EQ(e.Face().Pixel(579, 235), 0x89F6FFu);
}

TEST(EditorPainting, EveryModeShowsItsButtonAndOffShowsTheSkin) {
  OpenEditor e;
  EXPECT_TRUE(e.ShowsSkin(BandButton(3)));
  // Indexed by the mode word. Off has no bitmap of its own, so entry 0 is a filler that the loop,
  // starting at 1, never reads; off is checked against the skin instead.
  const int bitmaps[6] = {-1, kLRButtonBit, kLButtonBit, kRButtonBit, kMButtonBit, kSButtonBit};
  for (int mode = 1; mode <= 5; ++mode) {
    e.rig.slots[e.slot].live.Set(b3Mode, mode);
    e.Repaint();
    EXPECT_TRUE(e.Shows(BandButton(3), bitmaps[mode])) << mode;
  }
}

TEST(EditorPainting, SwitchedControlsShowTheirBitmaps) {
  OpenEditor e;
  Assignment& a = e.rig.slots[e.slot];
  a.live.Set(bypass, 1);
  a.live.Set(hq, 1);
  a.live.Set(abSelect, 1);
  a.live.Set(b5Type, 1);
  a.live.Set(b2Type, 0);
  e.rig.editor.trackLink = 0;
  // One repaint serves all the words set above, since each control is checked in its own
  // rectangle.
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
    // Right and bottom belong to the field here, so the loops include them and the border tested
    // below starts one pixel further out.
    const LayoutRect& f = *ValueFieldOf(p);
    int changed = 0;
    for (int y = f.top; y <= f.bottom; ++y)
      for (int x = f.left; x <= f.right; ++x) changed += face.Pixel(x, y) != skin.Pixel(x, y);
    // Guards against an empty field, which would pass the border checks without any text having
    // been drawn.
    EXPECT_GT(changed, 10) << Info(p).name;
    // Runs one pixel past both sides, so the rows above and below are compared with their corners
    // included.
    for (int x = f.left - 1; x <= f.right + 1; ++x) {
      EXPECT_EQ(face.Pixel(x, f.top - 1), skin.Pixel(x, f.top - 1)) << Info(p).name;
      EXPECT_EQ(face.Pixel(x, f.bottom + 1), skin.Pixel(x, f.bottom + 1)) << Info(p).name;
    }
  }
}

TEST(EditorPainting, WithTheEditorClosedTheResponseIsNeitherComputedNorDrawn) {
  EditorRig rig;
  const int32_t slot = rig.Create(0);
  rig.slots[slot].live.Set(b4Mode, modeLR);
  rig.slots[slot].live.Set(b4Gain, 144);
  rig.instance.Apply(slot, b4Gain);
  // Copied before the call, so that drawing into the skin bitmap itself would show up as a
  // difference.
  const auto skinBefore = rig.desktop.BitmapPixels(rig.resources.bitmaps[kMainBit]);
  rig.instance.ComputeResponse(slot, -1);
  EXPECT_EQ(rig.responses[slot].db[4][334], 0.0);
  EXPECT_EQ(rig.desktop.BitmapPixels(rig.resources.bitmaps[kMainBit]).rgb, skinBefore.rgb);
  rig.Open(slot);  // opening computes every band
  // Gain word 144 is +18 dB, and band 4 reaches it at 2000 Hz, column 380. The same settings left
  // 0.0 in the response while the editor was closed.
  EXPECT_NEAR(rig.responses[slot].db[4][ColumnOfHz(2000)], 18.0, 0.1);
}

}  // namespace
}  // namespace kv::test
