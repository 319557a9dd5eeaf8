// The editor against a plain host of its own: what it tells the host, and
// that what it asks (changes taken, tracks, transport, channel numbering,
// folders) is the host's answer, not the closed host's record.
#include <gtest/gtest.h>

#include "params/ParamTable.h"
#include "tests/editor/ScriptedEditor.h"

namespace kv::test {
namespace {

using platform::SoftPlatform;
using Said = std::vector<std::string>;

TEST(EditorHost, AnEditGoesToAHostThatTakesChangesAndOtherwiseIntoTheStoredBlock) {
  for (const bool takes : {true, false}) {
    FakeEditorHost outside;
    outside.takesChanges = takes;
    ScriptedEditor editor({}, 0, &outside);
    ASSERT_EQ(editor.Play("click left 140 243"), "");  // B2 Gain one step up
    const int32_t v = editor.rig.slots[editor.slot].live.Get(b2Gain);
    EXPECT_EQ(editor.LiveText("b2Gain"), "0.25");
    if (takes) {
      EXPECT_EQ(outside.Said(), Said{"changed " + std::to_string(editor.slot) + " b2Gain " + std::to_string(v)});
      EXPECT_EQ(editor.StoredText("b2Gain"), "0.00") << "the host keeps the stored settings";
    } else {
      EXPECT_TRUE(outside.Said().empty());
      EXPECT_EQ(editor.StoredText("b2Gain"), "0.25");
    }
  }
}

// A held drag's changes come between its begin and its end, all of its
// word; a drag that ends with a right press has its reset inside too. The
// edit finished, where the drag reports one, comes after the end.
TEST(EditorHost, AHeldDragBeginsBeforeItsChangesAndEndsAfterThem) {
  struct Case {
    const char* name;
    const char* word;
    const char* script;
  } cases[] = {
      {"trim", "trim", "move 579 285\ndown left\nmove 579 275\nmove 579 270\nup left"},
      {"field", "b4Freq", "move 280 290\ndown left\nwait 300\nmove 309 298\nwait 300\nup left"},
      {"field reset", "b4Freq", "move 280 290\ndown left\nwait 300\nmove 309 298\nwait 300\ndown right\nup left"},
      {"marker gain", "b4Gain", "move 380 108\ndown left\nmove 380 96\nmove 380 90\nup left"},
      {"marker frequency", "b4Freq", "key shift down\nmove 380 108\ndown left\nmove 333 108\nup left"},
      {"marker width", "b4Width", "key ctrl down\nmove 380 108\ndown left\nmove 380 95\nwait 1000\nup left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEditorHost outside;
    ScriptedEditor editor({"b4Mode=LR"}, 0, &outside);
    ASSERT_EQ(editor.Play(c.script), "");
    Said said = outside.Said();
    if (!said.empty() && said.back() == "finished") said.pop_back();
    const std::string slotWord = std::to_string(editor.slot) + " " + c.word;
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(said.front(), "began " + slotWord);
    EXPECT_EQ(said.back(), "ended " + slotWord);
    for (size_t i = 1; i + 1 < said.size(); ++i)
      EXPECT_EQ(said[i].rfind("changed " + slotWord + " ", 0), 0u) << said[i];
  }
}

TEST(EditorHost, AClickOrAWheelStepIsAChangeWithoutAGesture) {
  for (const char* script : {"click left 140 243", "move 140 247\nwheel 1"}) {
    FakeEditorHost outside;
    ScriptedEditor editor({}, 0, &outside);
    ASSERT_EQ(editor.Play(script), "");
    const int32_t v = editor.rig.slots[editor.slot].live.Get(b2Gain);
    EXPECT_EQ(outside.Said(), Said{"changed " + std::to_string(editor.slot) + " b2Gain " + std::to_string(v)})
        << script;
  }
}

// The window going away in the middle of a drag still ends it: a host that
// began a touch is never left holding it.
TEST(EditorHost, ADragHeldWhenTheEditorClosesEnds) {
  FakeEditorHost outside;
  ScriptedEditor editor({}, 0, &outside);
  ASSERT_EQ(editor.Play("move 280 290\ndown left\nwait 300\nmove 309 298\nwait 300"), "");
  editor.rig.editor.CloseEditor();
  const Said said = outside.Said();
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.front(), "began " + std::to_string(editor.slot) + " b4Freq");
  EXPECT_EQ(said.back(), "ended " + std::to_string(editor.slot) + " b4Freq");
}

// Assignments on host channels 0, 25 and 40, named by a host whose returns
// begin at 20 and its outputs at 30; the editor shows the one on 40.
struct ThreeChannels : ::testing::Test {
  ThreeChannels() {
    outside.firstReturnChannel = 20;
    outside.firstOutputChannel = 30;
    editor.rig.Create(25);
    editor.rig.Create(40);
    outside.Said();
  }
  std::vector<std::string> ListShown() {
    std::vector<std::string> labels;
    const std::vector<SoftPlatform::ShownMenu> menus = editor.rig.desktop.Menus();
    if (!menus.empty())
      for (const auto& item : menus.back().items) labels.push_back(item.text);
    return labels;
  }
  FakeEditorHost outside;
  ScriptedEditor editor{{}, 0, &outside};
};

TEST_F(ThreeChannels, TheAssignmentListNamesChannelsAsTheHostNumbersThemAndTellsTheChoice) {
  ASSERT_EQ(editor.Play("click left 570 185\nmenu 2"), "");
  EXPECT_EQ(ListShown(), (std::vector<std::string>{"In 01", "Rtn 06", "Out 11"}));
  EXPECT_EQ(outside.Said(), (Said{"menu opening", "menu closed", "channel 25", "finished"}));
  EXPECT_EQ(editor.rig.slots[editor.rig.editor.editorSlot].hostChannel, 25);
}

TEST_F(ThreeChannels, AHostWithoutTracksGetsNoListAndHearsNothing) {
  outside.hasTracks = false;
  ASSERT_EQ(editor.Play("click left 570 185\nclick left 620 185"), "");
  EXPECT_TRUE(ListShown().empty());
  EXPECT_TRUE(outside.Said().empty());
  EXPECT_EQ(editor.rig.editor.trackLink, 1);
}

// The instance's own transport stands throughout; only the host's runs.
TEST(EditorHost, WhatAStoppedHostOffersFollowsTheHostsTransport) {
  FakeEditorHost outside;
  ScriptedEditor editor({"hq=off"}, 0, &outside);
  outside.transport = 1;
  ASSERT_EQ(editor.Play("click left 597 146\nclick left 574 41\nclick right 400 300"), "");
  EXPECT_TRUE(editor.rig.desktop.Menus().empty()) << "no Options menu while the host plays";
  EXPECT_EQ(editor.LiveText("hq"), "off") << "no quality switch while the host plays";
  EXPECT_EQ(outside.Said(), Said{"right press"});

  outside.transport = 0;
  ASSERT_EQ(editor.Play("click left 597 146\nmenu none"), "");
  EXPECT_EQ(editor.rig.desktop.Menus().size(), 1u);
}

TEST(EditorHost, HelpAndThePresetDialogsUseTheHostsFolders) {
  FakeEditorHost outside;
  ScriptedEditor editor({}, 0, &outside);
  ASSERT_EQ(editor.Play("click left 597 146\nmenu 1\nwait 10\nclick left 597 146\nmenu 2\ndialog cancel\nwait 10"), "");
  const std::vector<SoftPlatform::OpenedDocument> opened = editor.rig.desktop.OpenedDocuments();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].path, "/data/kveq/Manual.pdf");
  const std::vector<SoftPlatform::ShownDialog> dialogs = editor.rig.desktop.Dialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].initialFolder, "/presets/");
}

}  // namespace
}  // namespace kv::test
