// The About box: its gradient, its place and text, the press that closes
// it, and its wait, which lets the rest of the thread's messages through.
// And the manual, opened by the shell.
#include <gtest/gtest.h>

#include "editor/AboutGradient.h"
#include "tests/editor/ScriptedEditor.h"

namespace kv::test {
namespace {

using platform::SoftPlatform;

TEST(AboutGradient, BandsDarkenBy3AndTheLastIsCutAtTheBottom) {
  const AboutGradient g = AboutGradientBands(198);
  // Rows 0 to 195 fill 49 bands of four rows, and the last two rows make the fiftieth, with grey
  // 240 - 3 * 49 = 93.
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

TEST(AboutGradient, NeverMoreThan64Bands) {
  // Bands of four rows would cover only 256 rows with 64 bands, so at 4096 the bands must be
  // taller and still end at the bottom edge.
  for (int height : {1, 63, 64, 127, 128, 4096}) {
    const AboutGradient g = AboutGradientBands(height);
    EXPECT_LE(g.count, 64) << height;
    EXPECT_EQ(g.bands[g.count - 1].bottom, height) << height;
  }
  // Height 0 is checked apart from the loop, because a count of 0 would make the loop read the
  // band at index -1.
  EXPECT_EQ(AboutGradientBands(0).count, 0);
}

// Keeps what the screen shows, and the About window, at each snapshot line.
struct Capturing : ScriptedEditor {
  // Only the snapshot verb is handled here; the other verbs go to the base class. A snapshot
  // succeeds with or without an About window, so a test must look at the captured state to learn
  // whether the box was open.
  bool Perform(const std::string& verb, const std::string& argument, std::string& reason) override {
    if (verb != "snapshot") return ScriptedEditor::Perform(verb, argument, reason);
    shot = host.desktop().ScreenPixels(host.module().editor.window);
    about = {};
    for (platform::WindowHandle w : host.desktop().Windows())
      if (host.desktop().DescribeWindow(w, about) && about.className == "FX_PLUGIN_MSG") return true;
    // The loop leaves the last window it described in this field. Clearing it makes an empty title
    // mean that no About window was found.
    about = {};
    return true;
  }
  platform::SoftBitmap shot;
  SoftPlatform::WindowState about;
};

constexpr const char* kOpenAbout = "click left 597 146\nmenu 4\nwait 100\nsnapshot about\n";

TEST(About, OpensOnTheEditorsCornerWithItsGradientAndText) {
  Capturing editor;
  SoftPlatform& desktop = editor.host.desktop();
  // The key press comes after the snapshot, so the captured pixels and window state show the open
  // box, while the window list read at the end of the test shows the desktop after the key.
  ASSERT_EQ(editor.Play(std::string(kOpenAbout) + "key shift down"), "");
  SoftPlatform::WindowState e;
  ASSERT_TRUE(desktop.DescribeWindow(editor.host.module().editor.window, e));
  EXPECT_EQ(editor.about.title, "About");
  EXPECT_EQ(editor.about.screen.left, e.screen.left);
  EXPECT_EQ(editor.about.screen.top, e.screen.top);
  EXPECT_EQ(editor.about.screen.right - editor.about.screen.left, 300);
  EXPECT_EQ(editor.about.screen.bottom - editor.about.screen.top, 220);
  EXPECT_EQ(editor.about.owner, editor.host.module().editor.window);
  // The client area starts inside the frame (3 pixels) and the caption (16).
  auto client = [&](int x, int y) { return editor.shot.Pixel(3 + x, 19 + y); };
  // Rows 0 and 3 share the first band and row 4 starts the second. Row 195 ends the last full
  // band, with grey 240 - 3 * 48 = 96. Column 1 keeps clear of the centred text.
  for (int y : {0, 3, 4, 100, 195}) {
    const int c = 240 - 3 * (y / 4);
    EXPECT_EQ(client(1, y), static_cast<platform::Color>(c | c << 8 | c << 16)) << y;
  }
  EXPECT_EQ(client(1, 197), static_cast<platform::Color>(93 | 93 << 8 | 93 << 16));
  int dark = 0;  // "Karvelo Equalizer", centred on the first line from row 10
  // These rows lie in bands 2 to 5, whose greys run from 234 to 225, far above the 0x40 threshold.
  // Dark pixels therefore come from the text, and the columns at the sides must have none.
  for (int y = 10; y < 24; ++y)
    for (int x = 90; x < 204; ++x) dark += client(x, y) < 0x404040 ? 1 : 0;
  EXPECT_GT(dark, 40);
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
  Capturing editor;
  ASSERT_EQ(editor.Play("click left 597 146\nmenu 4\nwait 10\nmove 100 100\nmove 400 300\nwait 10\nsnapshot s"), "");
  EXPECT_EQ(editor.about.title, "About");
}

TEST(About, ItsWaitLetsTheHostsMessagesThroughAndPassesAQuitOn) {
  Capturing editor;
  SoftPlatform& desktop = editor.host.desktop();
  const auto host = static_cast<platform::WindowHandle>(editor.host.record().hostWindow);
  SoftPlatform::Input timer;
  timer.kind = SoftPlatform::InputKind::Post;
  // Both messages are queued before the script runs and fall due 50 and 100 after this clock
  // reading, within the script's wait of 200, so the box's own wait has to deal with them.
  timer.time = desktop.ClockTime() + 50;
  timer.relativeTo = host;
  timer.message = platform::SoftMessageNumber("SawFxExecuteFunction");
  timer.wParam = 77;
  desktop.QueueInput(timer);
  SoftPlatform::Input quit = timer;
  quit.time += 50;
  // The quit starts as a copy of the timer message, so the window it was aimed at must be cleared
  // along with the new number and value.
  quit.relativeTo = 0;
  quit.message = platform::kMsgQuit;
  quit.wParam = 3;
  desktop.QueueInput(quit);
  ASSERT_EQ(editor.Play("click left 597 146\nmenu 4\nwait 200\nsnapshot s"), "");
  EXPECT_EQ(editor.host.codes, std::vector<uint32_t>{77});
  EXPECT_EQ(editor.about.title, "") << "the quit closed the box";
  // The box's wait takes the quit out of the queue, so closing the box is not enough: the request
  // must still stand for the loop outside.
  EXPECT_TRUE(desktop.QuitRequested());
}

TEST(About, ClosesWithTheEditorThatOwnsIt) {
  Capturing editor;
  editor.host.desktop().QueueAnswer({"menu", "4", 0});
  SoftPlatform::Input close;
  close.kind = SoftPlatform::InputKind::Post;
  // The close falls due during the script's wait of 100, while the box is open, and it goes to the
  // editor window, not to the box.
  close.time = editor.host.desktop().ClockTime() + 50;
  close.relativeTo = editor.host.module().editor.window;
  close.message = platform::kMsgClose;
  editor.host.desktop().QueueInput(close);
  ASSERT_EQ(editor.Play("click left 597 146\nwait 100\nsnapshot s"), "");
  EXPECT_FALSE(editor.host.module().EditorExists());
  EXPECT_EQ(editor.about.title, "");
  // The stored handle must return to 0 with the window, or the module would go on naming a window
  // that is gone.
  EXPECT_EQ(editor.host.module().editor.aboutWindow, 0u);
}

TEST(Help, OpensTheManualInTheDataFolder) {
  ScriptedEditor editor;
  editor.host.desktop().SetModuleFileName("C:\\Hosts\\Plug-Ins\\Karvelo_Equalizer_SSE2.dll");
  editor.host.Command(1);  // a fresh start-up reads the library's place
  editor.host.module().FxInit(&editor.host.record());
  // The new slot replaces the one the script player held, and the next command receives it, so
  // Create has to come first.
  editor.slot = editor.host.Create(0);
  editor.host.Command(6, editor.slot, 0);
  ASSERT_EQ(editor.Play("click left 597 146\nmenu 1"), "");
  const std::vector<SoftPlatform::OpenedDocument> opened = editor.host.desktop().OpenedDocuments();
  ASSERT_EQ(opened.size(), 1u);
  // The library's file name is dropped and the data folder and manual name are added to its
  // directory. The empty box list below shows that no message box came up on the way.
  EXPECT_EQ(opened[0].path, "C:\\Hosts\\Plug-Ins\\kveq\\Manual.pdf");
  EXPECT_EQ(opened[0].owner, editor.host.module().editor.window);
  EXPECT_TRUE(editor.host.desktop().Boxes().empty());
}

}  // namespace
}  // namespace kv::test
