// The About box: its gradient, its place and text, what closes it, and
// that it goes with the editor that owns it.
#include <gtest/gtest.h>

#include "editor/AboutGradient.h"
#include "tests/editor/ScriptedEditor.h"
#include "tests/fixtures/CapturingEditor.h"

namespace kv::test {
namespace {

using platform::SoftPlatform;

// A height of 198 splits into 49 bands of 4 rows and a last one of 2, so 50 in all. The grey level
// starts at 240 and falls by 3 per band, which leaves 240 - 3 * 49 = 93 for the last.
TEST(AboutGradient, BandsDarkenBy3AndTheLastIsCutAtTheBottom) {
  const AboutGradient g = AboutGradientBands(198);
  ASSERT_EQ(g.count, 50);
  for (int i = 0; i < 49; ++i) {
    EXPECT_EQ(g.bands[i].top, 4 * i);
    EXPECT_EQ(g.bands[i].bottom, 4 * i + 4);
    const int c = 240 - 3 * i;
    EXPECT_EQ(g.bands[i].color, static_cast<platform::Color>(c | c << 8 | c << 16)) << i;
  }
  EXPECT_EQ(g.bands[49].top, 196);
  EXPECT_EQ(g.bands[49].bottom, 198);
  EXPECT_EQ(g.bands[49].color, static_cast<platform::Color>(93 | 93 << 8 | 93 << 16));
}

// Bands of 4 rows would cover only 256 rows with 64 of them, so at 4096 the bands have to reach
// the bottom some other way. Height 0 is checked apart because it has no last band to index.
TEST(AboutGradient, NeverMoreThan64Bands) {
  for (int height : {1, 63, 64, 127, 128, 4096}) {
    const AboutGradient g = AboutGradientBands(height);
    EXPECT_LE(g.count, 64) << height;
    EXPECT_EQ(g.bands[g.count - 1].bottom, height) << height;
  }
  EXPECT_EQ(AboutGradientBands(0).count, 0);
}

constexpr const char* kOpenAbout = "click left 597 146\nmenu 4\nwait 100\nsnapshot about\n";

TEST(About, OpensOnTheEditorsCornerWithItsGradientAndText) {
  CapturingEditor<ScriptedEditor> editor;
  SoftPlatform& desktop = editor.rig.desktop;
  // The snapshot comes before the key press, so the checks on the captured box see it open, while
  // the window list at the end shows the state after the key.
  ASSERT_EQ(editor.Play(std::string(kOpenAbout) + "key shift down"), "");
  SoftPlatform::WindowState e;
  ASSERT_TRUE(desktop.DescribeWindow(editor.rig.editor.window, e));
  EXPECT_EQ(editor.about.title, "About");
  EXPECT_EQ(editor.about.screen.left, e.screen.left);
  EXPECT_EQ(editor.about.screen.top, e.screen.top);
  EXPECT_EQ(editor.about.screen.right - editor.about.screen.left, 300);
  EXPECT_EQ(editor.about.screen.bottom - editor.about.screen.top, 220);
  EXPECT_EQ(editor.about.owner, editor.rig.editor.window);
  // The client area starts inside the frame (3 pixels) and the caption (16).
  auto client = [&](int x, int y) { return editor.shot.Pixel(3 + x, 19 + y); };
  // Rows 3 and 4 lie on either side of the first band edge: 3 / 4 = 0 gives 240, 4 / 4 = 1 gives
  // 237.
  for (int y : {0, 3, 4, 100, 195}) {
    const int c = 240 - 3 * (y / 4);
    EXPECT_EQ(client(1, y), static_cast<platform::Color>(c | c << 8 | c << 16)) << y;
  }
  EXPECT_EQ(client(1, 197), static_cast<platform::Color>(93 | 93 << 8 | 93 << 16));
  // The darkest gradient grey is 93 (0x5D) per channel, above the 0x40 limit, so the background
  // never counts as dark.
  int dark = 0;  // "Karvelo Equalizer", centred on the first line from row 10
  for (int y = 10; y < 24; ++y)
    for (int x = 90; x < 204; ++x) dark += client(x, y) < 0x404040 ? 1 : 0;
  EXPECT_GT(dark, 40);
  // The same rows near both sides must hold no dark pixel, which text starting at the left edge
  // would fail.
  int darkAtTheSides = 0;
  for (int y = 10; y < 24; ++y)
    for (int x : {1, 2, 290}) darkAtTheSides += client(x, y) < 0x404040 ? 1 : 0;
  EXPECT_EQ(darkAtTheSides, 0);
  for (platform::WindowHandle w : desktop.Windows()) {
    SoftPlatform::WindowState s;
    desktop.DescribeWindow(w, s);
    EXPECT_NE(s.className, "FX_PLUGIN_MSG") << "closed by the key";
  }
}

TEST(About, MovingTheMouseLeavesItOpen) {
  CapturingEditor<ScriptedEditor> editor;
  ASSERT_EQ(editor.Play("click left 597 146\nmenu 4\nwait 10\nmove 100 100\nmove 400 300\nwait 10\nsnapshot s"), "");
  EXPECT_EQ(editor.about.title, "About");
}

TEST(About, ClosesWithTheEditorThatOwnsIt) {
  CapturingEditor<ScriptedEditor> editor;
  // The menu's answer is queued ahead because this script has no menu line of its own.
  editor.rig.desktop.QueueAnswer({"menu", "4", 0});
  SoftPlatform::Input close;
  close.kind = SoftPlatform::InputKind::Post;
  // 50 ms falls inside the script's 100 ms wait, so the close reaches the editor, not the box,
  // before the snapshot looks for the box.
  close.time = editor.rig.desktop.ClockTime() + 50;
  close.relativeTo = editor.rig.editor.window;
  close.message = platform::kMsgClose;
  editor.rig.desktop.QueueInput(close);
  ASSERT_EQ(editor.Play("click left 597 146\nwait 100\nsnapshot s"), "");
  EXPECT_FALSE(editor.rig.editor.Exists());
  EXPECT_EQ(editor.about.title, "");
  EXPECT_EQ(editor.rig.editor.aboutWindow, 0u);
}

}  // namespace
}  // namespace kv::test
