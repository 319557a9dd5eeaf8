// The editor window: where it opens, by the screen or an anchor window,
// and that it reopens where it was.
#include <gtest/gtest.h>

#include "tests/fixtures/EditorRig.h"

namespace kv::test {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; if the window is
// gone, the test carries on with the default rectangle.
platform::Rect ScreenRectOf(EditorRig& rig) {
  platform::SoftPlatform::WindowState w;
  EXPECT_TRUE(rig.desktop.DescribeWindow(rig.editor.window, w));
  return w.screen;
}

// Makes a plain 100 by 100 popup to open the editor against. The class must be registered before
// the window that names it is created.
platform::WindowHandle AnchorAt(EditorRig& rig, int left, int top) {
  platform::WindowClass c;
  c.name = "Anchor";
  c.procedure = [](void*, platform::WindowHandle w, uint32_t m, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
    // Always 0, while still using every parameter.
    return 0 * (w + m + wp + lp);
  };
  rig.desktop.RegisterWindowClass(c);
  platform::WindowDescription d;
  d.className = "Anchor";
  d.styles = platform::kWindowPopup;
  d.left = left;
  d.top = top;
  d.width = 100;
  d.height = 100;
  return rig.desktop.CreatePopupWindow(d);
}

TEST(EditorWindow, FirstOpeningIsPlacedByTheScreenOrTheAnchor) {
  {
    EditorRig rig;
    rig.Open(rig.Create(0));
    const platform::Rect r = ScreenRectOf(rig);
    EXPECT_EQ(r.left, 191);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right - r.left, 642);
    EXPECT_EQ(r.bottom - r.top, 370);
  }
  {
    // A fresh rig, because a placement kept from an earlier opening would be used instead of the
    // anchor.
    EditorRig rig;
    const platform::WindowHandle anchor = AnchorAt(rig, 900, 500);
    rig.editor.ShowEditor(rig.Create(0), anchor);
    const platform::Rect r = ScreenRectOf(rig);
    // The anchor's corner plus 40, as in the next test, would be 940, 540. The editor is pulled
    // back from there: its right edge lands at 378 + 642 = 1020 and its bottom at 394 + 370 = 764.
    EXPECT_EQ(r.left, 378);
    EXPECT_EQ(r.top, 394);
  }
}

TEST(EditorWindow, ReopensExactlyWhereItWasEvenOnASmallerScreen) {
  EditorRig rig;
  int32_t slot = rig.Create(0);
  rig.editor.ShowEditor(slot, AnchorAt(rig, 100, 200));
  rig.editor.CloseEditor();
  EXPECT_FALSE(rig.editor.Exists());
  // The placement is read after closing and is the anchor's corner plus 40 each way: 100 + 40 and
  // 200 + 40.
  EXPECT_EQ(rig.editor.editorPlacement.left, 140);
  EXPECT_EQ(rig.editor.editorPlacement.top, 240);
  // At 140, 240 the editor reaches to 782, 610, beyond this screen on both axes, so any refitting
  // on reopening would change the corner.
  rig.desktop.SetScreenSize({640, 480});
  rig.Open(slot);
  EXPECT_EQ(ScreenRectOf(rig).left, 140);
  EXPECT_EQ(ScreenRectOf(rig).top, 240);
}

}  // namespace
}  // namespace kv::test
