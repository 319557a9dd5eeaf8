// The module's editor as the closed host sees it: the codes its window
// hears while the user drags, clicks, picks from menus and loads presets,
// the channel it is asked to select, the library's folders, and the meters
// its buffers and play positions draw.
#include <gtest/gtest.h>

#include "editor/Layout.h"
#include "params/ParamTable.h"
#include "tests/fixtures/CapturingEditor.h"
#include "tests/fixtures/FakeHost.h"
#include "tests/fixtures/MarkerScripts.h"
#include "tests/fixtures/PresetFiles.h"
#include "tests/fixtures/SamePixels.h"
#include "tests/host/ScriptedModuleEditor.h"

namespace kv::test {
namespace {

using platform::SoftPlatform;

constexpr uint32_t kSaw = platform::SoftMessageNumber("SawFxExecuteFunction");

// The values of code 24 the host received.
std::vector<std::intptr_t> SelectedChannels(FakeHost& host) {
  std::vector<std::intptr_t> channels;
  for (const SoftPlatform::SentMessage& m : host.desktop().SentMessages())
    if (m.message == kSaw && m.wParam == 24) channels.push_back(m.lParam);
  return channels;
}

TEST(MarkerDrag, ACutsMarkerWithoutModifierDoesNothing) {
  ScriptedModuleEditor e({"b1Mode=LR"});
  const Marker m = MarkerOf(e, 1);
  const platform::Rect before = e.host.desktop().WindowScreenRect(e.host.module().editor.window);
  ASSERT_EQ(e.Play(Press(m) + MoveTo(m.x + 60, m.y - 40) + "up left"), "");
  EXPECT_EQ(e.LiveText("b1Freq"), "16");
  const platform::Rect after = e.host.desktop().WindowScreenRect(e.host.module().editor.window);
  EXPECT_EQ(after.left, before.left);  // not taken for a window move either
  EXPECT_TRUE(e.host.codes.empty());
}

// Ctrl held on a marker: with the cursor 5 rows above it, +1 every 200 ms
// (an 80 ms cycle and 120 ms in the step), from the first cycle at 100 ms.
TEST(WidthDrag, StepsWhileTheCursorIsHeldAway) {
  ScriptedModuleEditor e({"b4Mode=LR"});
  const Marker m = MarkerOf(e, 4);
  ASSERT_EQ(e.Play("key ctrl down\n" + Press(m) + "wait 100\n" + MoveTo(m.x, m.y - 5) + "wait 1000\nup left"), "");
  EXPECT_EQ(e.LiveText("b4Width"), At("b4Width", 12 + 5));
  EXPECT_EQ(e.host.codes.back(), 23u);
}

// A press in a field's right half released outside the window within the
// 200 ms wait is a click: no drag starts, nothing runs by itself afterwards.
TEST(ClickWait, AReleaseOutsideTheWindowIsAClick) {
  ScriptedModuleEditor e({"b3Mode=LR"});
  SoftPlatform& desktop = e.host.desktop();
  ASSERT_EQ(e.Play("move 224 327\ndown left\nmove 173 392\nup left\nwait 300"), "");
  EXPECT_EQ(e.LiveText("b3Width"), "1.4");
  ASSERT_EQ(e.Play("move 300 60\nwait 500"), "");
  EXPECT_EQ(e.LiveText("b3Width"), "1.4");
  EXPECT_EQ(e.host.module().editor.edit.Load().gesture, Gesture::None);
  platform::Rect confined;
  EXPECT_FALSE(desktop.CursorConfinement(confined));
  EXPECT_EQ(desktop.CurrentCursor(), desktop.ArrowCursor());
  EXPECT_EQ(desktop.MouseCapture(), 0u);  // the wait's capture ends with it
  EXPECT_EQ(e.host.codes, std::vector<uint32_t>{23});
}

TEST(WindowMove, APressOnNothingDragsTheWindow) {
  ScriptedModuleEditor e;
  SoftPlatform& desktop = e.host.desktop();
  const platform::WindowHandle w = e.host.module().editor.window;
  const platform::Rect before = desktop.WindowScreenRect(w);
  ASSERT_EQ(e.Play("move 300 10\ndown left\nmove 350 60\nup left\nmove 360 70"), "");
  const platform::Rect after = desktop.WindowScreenRect(w);
  EXPECT_EQ(after.left - before.left, 50);
  EXPECT_EQ(after.top - before.top, 50);
  EXPECT_TRUE(e.host.codes.empty());
}

// Assignments on host channels 0 (the editor's), 25 and 40.
struct ThreeAssignments : ScriptedModuleEditor {
  ThreeAssignments() {
    second = host.Create(25);
    third = host.Create(40);
    host.codes.clear();
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    const std::vector<SoftPlatform::ShownMenu> menus = host.desktop().Menus();
    for (const auto& item : menus.back().items) labels.push_back(item.text);
    return labels;
  }
  int32_t second = 0, third = 0;
};

TEST(Menus, TheAssignmentListNamesEachChannelAndShowsTheChoice) {
  ThreeAssignments editor;  // the editor shows the assignment created last
  ASSERT_EQ(editor.Play("click left 570 185\nmenu 2"), "");
  EXPECT_EQ(editor.Labels(), (std::vector<std::string>{"In 01", "Rtn 02", "Out 09"}));
  const std::vector<SoftPlatform::ShownMenu> menus = editor.host.desktop().Menus();
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ((menus.back().items[k].flags & platform::kMenuChecked) != 0, k == 2) << k;
  EXPECT_EQ(editor.host.module().editorSlot, editor.second);
  EXPECT_EQ(SelectedChannels(editor.host), std::vector<std::intptr_t>{25});
  EXPECT_EQ(editor.host.codes, (std::vector<uint32_t>{25, 26, 24, 23}));
}

TEST(Menus, AFreedSlotIsLeftOutAndTrackLinkOffSelectsNoChannel) {
  ThreeAssignments editor;
  editor.host.Command(9, editor.second, 25);  // also closes the editor and switches track link on
  editor.host.Command(6, editor.slot, 0);
  editor.host.module().trackLink = 0;
  editor.host.codes.clear();
  ASSERT_EQ(editor.Play("click left 570 185\nmenu 2"), "");
  EXPECT_EQ(editor.Labels(), (std::vector<std::string>{"In 01", "Out 09"}));
  EXPECT_EQ(editor.host.module().editorSlot, editor.third);
  EXPECT_TRUE(SelectedChannels(editor.host).empty());
}

TEST(Menus, AnAssignmentRemovedWhileTheListIsOpenIsNotShown) {
  ThreeAssignments editor;
  SoftPlatform& desktop = editor.host.desktop();
  desktop.QueueAnswer({"menu", "3", 0});
  desktop.SetPromptHook([&] { editor.host.Command(9, editor.third, 40); });
  desktop.PostMessage(editor.host.module().editor.window, platform::kMsgLeftButtonDown, 0,
                      platform::PackPosition({570, 185}));
  desktop.RunFor(10);
  // The removal closed the editor; the stale choice neither reopens it nor selects a channel.
  EXPECT_FALSE(editor.host.module().EditorExists());
  EXPECT_TRUE(SelectedChannels(editor.host).empty());
}

TEST(Menus, MouseMessagesLeftWhenAMenuClosesAreRemovedButNotTheWheelOrOthers) {
  ScriptedModuleEditor editor;
  const platform::WindowHandle window = editor.host.module().editor.window;
  SoftPlatform& desktop = editor.host.desktop();
  const auto host = static_cast<platform::WindowHandle>(editor.host.record().hostWindow);
  // What the user and the host do while the B2 Freq list is open.
  desktop.SetPromptHook([&] {
    desktop.PostMessage(window, platform::kMsgLeftButtonDown, 0, platform::PackPosition({400, 100}));  // the graph
    desktop.PostMessage(window, platform::kMsgRightButtonDown, 0, platform::PackPosition({400, 300}));
    desktop.PostMessage(window, platform::kMsgMouseWheel, 120u << 16, 0);
    desktop.PostMessage(host, kSaw, 77, 0);
  });
  desktop.PostMessage(window, platform::kMsgLeftButtonDown, 0, platform::PackPosition({100, 290}));
  desktop.RunFor(10);
  EXPECT_EQ(editor.LiveText("graphRange"), "6");
  EXPECT_EQ(editor.LiveText("b2Freq"), ValueToText(b2Freq, 65));  // the wheel, where the mouse was last
  EXPECT_EQ(editor.host.codes, (std::vector<uint32_t>{25, 26, 23, 77}));
}

TEST(About, ItsWaitLetsTheHostsMessagesThroughAndPassesAQuitOn) {
  CapturingEditor<ScriptedModuleEditor> editor;
  SoftPlatform& desktop = editor.host.desktop();
  const auto host = static_cast<platform::WindowHandle>(editor.host.record().hostWindow);
  SoftPlatform::Input timer;
  timer.kind = SoftPlatform::InputKind::Post;
  timer.time = desktop.ClockTime() + 50;
  timer.relativeTo = host;
  timer.message = platform::SoftMessageNumber("SawFxExecuteFunction");
  timer.wParam = 77;
  desktop.QueueInput(timer);
  SoftPlatform::Input quit = timer;
  quit.time += 50;
  quit.relativeTo = 0;
  quit.message = platform::kMsgQuit;
  quit.wParam = 3;
  desktop.QueueInput(quit);
  ASSERT_EQ(editor.Play("click left 597 146\nmenu 4\nwait 200\nsnapshot s"), "");
  EXPECT_EQ(editor.host.codes, std::vector<uint32_t>{77});
  EXPECT_EQ(editor.about.title, "") << "the quit closed the box";
  EXPECT_TRUE(desktop.QuitRequested());
}

TEST(Help, OpensTheManualInTheDataFolder) {
  ScriptedModuleEditor editor;
  editor.host.desktop().SetModuleFileName("C:\\Hosts\\Plug-Ins\\Karvelo_Equalizer_SSE2.dll");
  editor.host.Command(1);  // a fresh start-up reads the library's place
  editor.host.module().FxInit(&editor.host.record());
  editor.slot = editor.host.Create(0);
  editor.host.Command(6, editor.slot, 0);
  ASSERT_EQ(editor.Play("click left 597 146\nmenu 1"), "");
  const std::vector<SoftPlatform::OpenedDocument> opened = editor.host.desktop().OpenedDocuments();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].path, "C:\\Hosts\\Plug-Ins\\kveq\\Manual.pdf");
  EXPECT_EQ(opened[0].owner, editor.host.module().editor.window);
  EXPECT_TRUE(editor.host.desktop().Boxes().empty());
}

TEST_F(PresetFiles, SaveAndLoadComeBackInBothForms) {
  for (const char* name : {"mine.kvq", "mine.kvt"}) {
    SCOPED_TRACE(name);
    ScriptedModuleEditor editor({"b4Mode=M", "b4Gain=6.00", "b4Freq=1k0", "hq=on", "b7Slope=48"});
    ASSERT_EQ(editor.Play("click left 617 41\nclick left 140 251\n" + Save(In(name))), "");  // memory B shown
    const std::vector<int32_t> saved = Words(editor);
    ASSERT_EQ(editor.Play("click left 140 243\nclick left 617 41\n"), "");  // changed and back on A
    editor.host.codes.clear();
    ASSERT_EQ(editor.Play(Load(In(name))), "");
    EXPECT_EQ(Words(editor), saved);
    EXPECT_EQ(editor.LiveText("abSelect"), "B");
    EXPECT_EQ(editor.LiveText("b2Gain"), "-0.25");
    EXPECT_EQ(editor.host.module().slots[editor.slot].memoryA.Get(b4Gain), 96) << "memory A came back too";
    EXPECT_EQ(editor.host.codes, std::vector<uint32_t>{23}) << "applied as one change";
  }
  EXPECT_EQ(Bytes(In("mine.kvq")).size(), 320u);
  EXPECT_EQ(Bytes(In("mine.kvq")).substr(0, 28), "KARVELO EQUALIZER PRESET 003");
  EXPECT_EQ(Bytes(In("mine.kvt")).substr(0, 28), "KARVELO EQUALIZER PRESET 003");
}

TEST_F(PresetFiles, TheDialogsStartInTheDataFolderWithTheirFilters) {
  ScriptedModuleEditor editor;
  ASSERT_EQ(editor.Play(Save(In("plain")) + Load(In("plain.kvq"))), "");
  EXPECT_TRUE(std::filesystem::exists(In("plain.kvq"))) << "a name without extension gets .kvq";
  const std::vector<SoftPlatform::ShownDialog> dialogs = editor.host.desktop().Dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  const std::string folder = editor.host.module().dataFolder;
  EXPECT_EQ(folder.substr(folder.size() - 5), "kveq\\");
  EXPECT_TRUE(dialogs[0].save);
  EXPECT_EQ(dialogs[0].filters, (std::vector<std::string>{"All Files  *.*", "*.*", "KVEQ Preset File  *.kvq", "*.kvq"}));
  EXPECT_EQ(dialogs[0].filterIndex, 2);
  EXPECT_EQ(dialogs[0].defaultExtension, "kvq");
  EXPECT_EQ(dialogs[0].initialFolder, folder);
  EXPECT_FALSE(dialogs[1].save);
  EXPECT_EQ(dialogs[1].filters, (std::vector<std::string>{"All Files  *.*", "*.*", "KVEQ Preset File  *.kvq",
                                                          "*.kvq", "KVTQ Preset File  *.kvt", "*.kvt"}));
  EXPECT_EQ(dialogs[1].defaultExtension, "");
  EXPECT_EQ(dialogs[1].initialFolder, folder);
  EXPECT_EQ(dialogs[1].chosen, In("plain.kvq"));
}

struct OpenEditor {
  FakeHost host;
  int32_t slot = host.Create(0);
  OpenEditor() { host.Command(6, slot, 0); }
  platform::SoftBitmap Face() { return host.desktop().WindowPixels(host.module().editor.window); }
  platform::SoftBitmap Bitmap(int which) {
    return host.desktop().BitmapPixels(host.module().resources.bitmaps[which]);
  }
  // The rectangle of the face equals the skin there.
  bool ShowsSkin(const LayoutRect& r) { return SamePixelsIn(Face(), Bitmap(kMainBit), r); }
};

TEST(EditorPainting, MetersFollowThePlayPositionAndKeepTheClipMark) {
  OpenEditor e;
  Module& m = e.host.module();
  m.slots[e.slot].live.Set(hq, 0);
  m.Apply(e.slot, -1);
  e.host.Start(e.slot);
  std::vector<int32_t> loud(2 * 64, 8388607), quiet(2 * 64, 0);
  e.host.Process(e.slot, loud, 1000);
  e.host.Process(e.slot, quiet, 2000);
  e.host.record().playPosition = 999;
  m.FxChangePosition();
  EXPECT_TRUE(e.ShowsSkin({616, 227, 624, 342}));  // not due yet
  e.host.record().playPosition = 1000;
  m.FxChangePosition();
  const auto strip = e.Bitmap(kMeterBit);
  EXPECT_EQ(e.Face().Pixel(616, 341), strip.Pixel(0, 115));  // bottom of a full bar
  EXPECT_EQ(e.Face().Pixel(617, 230), strip.Pixel(1, 4));    // the clip mark
  e.host.record().playPosition = 2000;
  m.FxChangePosition();  // 102 after the fall-back of two steps
  EXPECT_EQ(e.Face().Pixel(616, 240), strip.Pixel(0, 14));
  EXPECT_EQ(e.Face().Pixel(617, 230), strip.Pixel(1, 4));  // the clip mark stays
  e.host.Command(3, e.slot);  // stop refreshes the meter area
  EXPECT_TRUE(e.ShowsSkin({616, 227, 624, 342}));
}

}  // namespace
}  // namespace kv::test
