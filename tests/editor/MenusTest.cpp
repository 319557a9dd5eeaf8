// The popup menus on the soft desktop: where they open, what they show,
// which assignment the list picks, and that the press closing a menu never
// reaches the editor.
#include <gtest/gtest.h>

#include "params/ParamTable.h"
#include "tests/editor/ScriptedEditor.h"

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

TEST(Menus, AValueListOpensAtTheCursorWithTheValueCheckedAndTheDefaultBold) {
  ScriptedEditor editor;
  ASSERT_EQ(editor.Play("click left 100 290\nmenu none"), "");
  const std::vector<SoftPlatform::ShownMenu> menus = editor.host.desktop().Menus();
  ASSERT_EQ(menus.size(), 1u);
  const SoftPlatform::ShownMenu& m = menus[0];
  const platform::Point cursor = editor.host.desktop().ClientToScreen(editor.host.module().editor.window, {100, 290});
  EXPECT_EQ(m.at.x, cursor.x);
  EXPECT_EQ(m.at.y, cursor.y);
  EXPECT_TRUE(m.rightButton);
  EXPECT_EQ(m.owner, editor.host.module().editor.window);
  ASSERT_EQ(m.items.size(), 365u);
  EXPECT_EQ(m.items[64].text, "80");
  EXPECT_EQ(m.items[64].flags & platform::kMenuChecked, platform::kMenuChecked);
  EXPECT_EQ(m.defaultPosition, 64);
  EXPECT_EQ(m.items[360].flags & platform::kMenuNewColumn, platform::kMenuNewColumn);
}

TEST(Menus, TheOptionsMenuOpensBesideTheCursorForTheLeftButtonOnly) {
  ScriptedEditor editor;
  ASSERT_EQ(editor.Play("click left 597 146\nmenu none"), "");
  const SoftPlatform::ShownMenu m = editor.host.desktop().Menus().at(0);
  const platform::Point cursor = editor.host.desktop().ClientToScreen(editor.host.module().editor.window, {597, 146});
  EXPECT_EQ(m.at.x, cursor.x + 4);
  EXPECT_EQ(m.at.y, cursor.y + 4);
  EXPECT_FALSE(m.rightButton);
  EXPECT_EQ(m.defaultPosition, -1);
}

// Assignments on host channels 0 (the editor's), 25 and 40.
struct ThreeAssignments : ScriptedEditor {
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

// The host selects another channel while a value list is open: the choice
// belongs to an assignment no longer shown and is dropped, rather than
// written to one and reported as the other's.
TEST(Menus, AValueChosenAfterTheEditorSwitchedAssignmentIsDropped) {
  ScriptedEditor editor;
  const int32_t second = editor.host.Create(25);  // now shown
  SoftPlatform& desktop = editor.host.desktop();
  desktop.QueueAnswer({"menu", "70", 0});
  desktop.SetPromptHook([&] { editor.host.Command(15, 0, 0); });  // channel 0: the first
  desktop.PostMessage(editor.host.module().editor.window, platform::kMsgLeftButtonDown, 0,
                      platform::PackPosition({100, 290}));
  desktop.RunFor(10);
  ASSERT_EQ(editor.host.module().editorSlot, editor.slot);
  for (int32_t s : {editor.slot, second}) {
    EXPECT_EQ(editor.host.module().slots[s].live.Get(b2Freq), 64) << s;
    EXPECT_EQ(editor.host.module().slots[s].stored.Get(b2Freq), 64) << s;
  }
}

TEST(Menus, AThirtyFirstAssignmentOpensASecondColumn) {
  ScriptedEditor editor;
  for (int channel = 1; channel <= 30; ++channel) editor.host.Create(channel);
  ASSERT_EQ(editor.Play("click left 570 185\nmenu 31"), "");
  const SoftPlatform::ShownMenu m = editor.host.desktop().Menus().back();
  ASSERT_EQ(m.items.size(), 31u);
  EXPECT_EQ(m.items[30].flags & platform::kMenuNewColumn, platform::kMenuNewColumn);
  EXPECT_EQ(m.items[29].flags & platform::kMenuNewColumn, 0u);
  EXPECT_EQ(editor.host.module().editorSlot, 30);
}

TEST(Menus, MouseMessagesLeftWhenAMenuClosesAreRemovedButNotTheWheelOrOthers) {
  ScriptedEditor editor;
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

}  // namespace
}  // namespace kv::test
