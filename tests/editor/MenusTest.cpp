// The popup menus on the soft desktop: where they open, what they show,
// which assignment the list picks, and that the press closing a menu never
// reaches the editor.
#include <gtest/gtest.h>

#include "params/ParamTable.h"
#include "tests/editor/ScriptedEditor.h"

namespace kv::test {
namespace {

using platform::SoftPlatform;

TEST(Menus, AValueListOpensAtTheCursorWithTheValueCheckedAndTheDefaultBold) {
  ScriptedEditor editor;
  ASSERT_EQ(editor.Play("click left 100 290\nmenu none"), "");
  const std::vector<SoftPlatform::ShownMenu> menus = editor.rig.desktop.Menus();
  ASSERT_EQ(menus.size(), 1u);
  const SoftPlatform::ShownMenu& m = menus[0];
  const platform::Point cursor = editor.rig.desktop.ClientToScreen(editor.rig.editor.window, {100, 290});
  EXPECT_EQ(m.at.x, cursor.x);
  EXPECT_EQ(m.at.y, cursor.y);
  EXPECT_TRUE(m.rightButton);
  EXPECT_EQ(m.owner, editor.rig.editor.window);
  ASSERT_EQ(m.items.size(), 365u);
  EXPECT_EQ(m.items[64].text, "80");
  EXPECT_EQ(m.items[64].flags & platform::kMenuChecked, platform::kMenuChecked);
  EXPECT_EQ(m.defaultPosition, 64);
  EXPECT_EQ(m.items[360].flags & platform::kMenuNewColumn, platform::kMenuNewColumn);
}

TEST(Menus, TheOptionsMenuOpensBesideTheCursorForTheLeftButtonOnly) {
  ScriptedEditor editor;
  ASSERT_EQ(editor.Play("click left 597 146\nmenu none"), "");
  const SoftPlatform::ShownMenu m = editor.rig.desktop.Menus().at(0);
  const platform::Point cursor = editor.rig.desktop.ClientToScreen(editor.rig.editor.window, {597, 146});
  EXPECT_EQ(m.at.x, cursor.x + 4);
  EXPECT_EQ(m.at.y, cursor.y + 4);
  EXPECT_FALSE(m.rightButton);
  EXPECT_EQ(m.defaultPosition, -1);
}

// The host selects another channel while a value list is open: the choice
// belongs to an assignment no longer shown and is dropped, rather than
// written to one and reported as the other's.
TEST(Menus, AValueChosenAfterTheEditorSwitchedAssignmentIsDropped) {
  ScriptedEditor editor;
  const int32_t second = editor.rig.Create(25);  // now shown
  SoftPlatform& desktop = editor.rig.desktop;
  desktop.QueueAnswer({"menu", "70", 0});
  desktop.SetPromptHook([&] { editor.rig.Open(editor.slot); });  // the host selects the first
  desktop.PostMessage(editor.rig.editor.window, platform::kMsgLeftButtonDown, 0, platform::PackPosition({100, 290}));
  desktop.RunFor(10);
  ASSERT_EQ(editor.rig.editor.editorSlot, editor.slot);
  for (int32_t s : {editor.slot, second}) {
    EXPECT_EQ(editor.rig.slots[s].live.Get(b2Freq), 64) << s;
    EXPECT_EQ(editor.rig.slots[s].stored.Get(b2Freq), 64) << s;
  }
}

TEST(Menus, AThirtyFirstAssignmentOpensASecondColumn) {
  ScriptedEditor editor;
  for (int channel = 1; channel <= 30; ++channel) editor.rig.Create(channel);
  ASSERT_EQ(editor.Play("click left 570 185\nmenu 31"), "");
  const SoftPlatform::ShownMenu m = editor.rig.desktop.Menus().back();
  ASSERT_EQ(m.items.size(), 31u);
  EXPECT_EQ(m.items[30].flags & platform::kMenuNewColumn, platform::kMenuNewColumn);
  EXPECT_EQ(m.items[29].flags & platform::kMenuNewColumn, 0u);
  EXPECT_EQ(editor.rig.editor.editorSlot, 30);
}

}  // namespace
}  // namespace kv::test
