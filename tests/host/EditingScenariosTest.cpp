// Mouse editing, played as scripts on the virtual clock: each scenario
// checks the words it changes (live and stored alike, the host taking no
// notifications) and, where given, the codes the host received in order.
#include <gtest/gtest.h>

#include <optional>

#include "params/ParamTable.h"
#include "tests/host/ScriptedModuleEditor.h"

namespace kv::test {
namespace {

// "name=text" of a word at a table index, where the table's text is what matters.
std::string At(const char* name, int32_t index) { return std::string(name) + "=" + ValueToText(ParamByName(name), index); }

// One table row: settings and transport set up an editor, the script is played on it, then words
// and codes are compared. The tables fill the fields by position, so their order here must match
// the rows.
struct Scenario {
  // Also the last part of the test's name, so GoogleTest accepts only letters, digits and
  // underscores, and each name once per table.
  const char* name;
  // "name=text" pairs in force before the script starts. They leave no codes behind:
  // CtrlOnAnOffBandDoesNothing has two settings and expects an empty code list.
  std::vector<std::string> settings;
  // 1 while the host runs, which locks HQ and the Options button; 0 while it is stopped.
  int32_t transport;
  std::string script;
  // "name=text" pairs the words must read afterwards, spelled just as the table prints them, since
  // texts are compared and not values. An empty list leaves only the codes to check.
  std::vector<std::string> expected;
  // No value means the codes go unchecked; an empty vector means that none may be sent. A bare {}
  // in a row would give no value, so silence has to be written as std::vector<uint32_t>{}.
  std::optional<std::vector<uint32_t>> codes;
};

// The round brackets matter: they build that many copies of the code, where braces would ask for a
// list of the two numbers.
std::vector<uint32_t> Repeat(uint32_t code, int times) { return std::vector<uint32_t>(times, code); }
// Takes a by value, so it can be extended and returned while the caller's list stays as it was.
// Join(Repeat(23, 10), {23}) is eleven codes: ten drag steps and the release.
std::vector<uint32_t> Join(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Value fields. B2 Gain spans 92..155 x 239..255 (middle column 123, middle
// row 247); B4 Freq 246..309 x 282..298; B1 Slope 15..78 x 325..341.
const Scenario kFieldScenarios[] = {
    {"ClickInTheUpperHalfStepsUp", {}, 0, "click left 140 243", {"b2Gain=0.25"}, std::vector<uint32_t>{23}},
    {"ClickInTheLowerHalfStepsDown", {}, 0, "click left 140 251", {"b2Gain=-0.25"}, std::vector<uint32_t>{23}},
    {"ClickUpAtTheTopStaysAndStillCommits", {"b2Gain=18.00"}, 0, "click left 140 243", {"b2Gain=18.00"},
     std::vector<uint32_t>{23}},
    {"TheLeftHalfReachesTheMiddleColumn", {}, 0, "menu none\nclick left 123 243", {"b2Gain=0.00"},
     std::vector<uint32_t>{25, 26}},
    {"TheRightHalfStartsOneColumnLater", {}, 0, "click left 124 243", {"b2Gain=0.25"}, std::nullopt},
    {"AReleaseAfter199MsIsAClick", {}, 0, "move 140 243\ndown left\nwait 199\nup left", {"b2Gain=0.25"},
     std::vector<uint32_t>{23}},
    {"SlopesStopAt12WithoutHQ", {"hq=off"}, 0, "click left 60 329", {"b1Slope=12"}, std::nullopt},
    {"SlopesReach24WithHQ", {"hq=on"}, 0, "click left 60 329", {"b1Slope=24"}, std::nullopt},
    // Held 8 rows below the middle from 300 ms on: ten 80 ms cycles of -4.
    {"AHeldDragStepsEvery80Ms", {}, 0, "move 280 290\ndown left\nwait 300\nmove 309 298\nwait 790\nup left",
     {At("b4Freq", 184 - 40)}, Join(Repeat(23, 10), {23})},
    {"ShiftDoublesTheDragSteps", {}, 0,
     "key shift down\nmove 280 290\ndown left\nwait 300\nmove 309 298\nwait 790\nup left", {At("b4Freq", 184 - 80)},
     std::nullopt},
    // 2 rows above: +1 a step, each followed by an extra 80 ms: a step every 160 ms.
    {"SmallOffsetsStepEvery160Ms", {}, 0, "move 280 290\ndown left\nwait 300\nmove 309 288\nwait 790\nup left",
     {At("b4Freq", 184 + 5)}, std::nullopt},
    {"TheCursorStaysInTheFieldsRows", {}, 0, "move 280 290\ndown left\nwait 300\nmove 100 20\nwait 790\nup left",
     {At("b4Freq", 184 + 40)}, std::nullopt},
    {"OnTheOriginRowNothingChanges", {}, 0, "move 280 290\ndown left\nwait 2000\nup left", {"b4Freq=2k0"},
     std::vector<uint32_t>{23}},
    {"ARightPressDuringADragResetsToTheDefault", {"b4Freq=5k0"}, 0,
     "move 280 290\ndown left\nwait 300\ndown right\nup right\nwait 100\nup left", {"b4Freq=2k0"}, std::nullopt},
    {"TheWheelStepsOncePerMessage", {}, 0, "move 140 247\nwheel 1\nwheel -3\nwheel -3", {"b2Gain=-0.25"},
     std::vector<uint32_t>{23, 23, 23}},
    {"TheMonitorIsAFieldToo", {}, 0, "click left 620 64", {"monitor=LR"}, std::nullopt},
};

// Trim slider 573..585 x 230..340: position 55 (0 dB) at row 285.
const Scenario kTrimScenarios[] = {
    {"ADragMovesARowAQuarterDb", {}, 0, "move 579 285\ndown left\nmove 579 275\nup left", {"trim=2.50"},
     std::vector<uint32_t>{23, 23, 23}},
    {"TheDragStopsAtTheSlidersEnds", {}, 0, "move 579 285\ndown left\nmove 579 20\nup left", {"trim=12.50"},
     std::nullopt},
    {"ARightPressReturnsTo0Db", {"trim=6.00"}, 0, "move 579 261\ndown left\nmove 579 250\ndown right\nup left",
     {"trim=0.00"}, std::nullopt},
    {"TheWheelStopsAtTheTop", {"trim=12.50"}, 0, "move 579 300\nwheel 1", {"trim=12.50"}, std::vector<uint32_t>{23}},
    {"TheWheelTowardsTheUserLowers", {}, 0, "move 579 300\nwheel -1", {"trim=-0.25"}, std::nullopt},
};

// Band buttons at row 220: B2 140, B4 280, B6 417; B2's type button 110.
const Scenario kButtonScenarios[] = {
    {"AResetBandComesOnInLR", {}, 0, "click left 140 220", {"b2Mode=LR"}, std::vector<uint32_t>{23, 23}},
    {"ABandComesBackInItsMode", {"b2Mode=M"}, 0, "click left 140 220\nclick left 140 220", {"b2Mode=M"},
     std::nullopt},
    {"TheRememberedModeIsUsedOnce", {"b2Mode=M"}, 0,
     "click left 140 220\nclick left 140 220\nclick left 140 220", {"b2Mode=off"}, std::nullopt},
    {"RightPressesCycleTheModes", {"b2Mode=S"}, 0, "click right 140 220", {"b2Mode=LR"}, std::nullopt},
    {"ARightPressOnAnOffBandIsStillApplied", {}, 0, "click right 140 220", {"b2Mode=off"},
     std::vector<uint32_t>{23, 23}},
    {"ARightPressOnNothingWhileStopped", {}, 0, "click right 400 300", {}, std::vector<uint32_t>{19}},
    {"ARightPressOnNothingWhileRunning", {}, 1, "click right 400 300", {}, std::vector<uint32_t>{22}},
    {"CtrlOnAnOffBandDoesNothing", {"b2Mode=M", "b6Mode=LR"}, 0, "key ctrl down\nclick left 280 220",
     {"b2Mode=M", "b6Mode=LR"}, std::vector<uint32_t>{}},
    {"CtrlSwitchesEveryBandOff", {"b2Mode=M", "b6Mode=LR"}, 0, "key ctrl down\nclick left 140 220",
     {"b2Mode=off", "b6Mode=off", "b4Mode=off"}, std::vector<uint32_t>{23}},
    {"ASecondCtrlPressBringsThemBack", {"b2Mode=M", "b6Mode=LR"}, 0,
     "key ctrl down\nclick left 140 220\nclick left 140 220", {"b2Mode=M", "b6Mode=LR", "b4Mode=off"},
     std::nullopt},
    {"APlainReleaseForgetsTheBands", {"b2Mode=M", "b6Mode=LR"}, 0,
     "key ctrl down\nclick left 140 220\nkey ctrl up\nclick left 620 230\nkey ctrl down\nclick left 140 220",
     {"b2Mode=off", "b6Mode=off"}, std::nullopt},
    {"TheTypeButtonSwitchesShelfAndPeak", {}, 0, "click left 110 220", {"b2Type=peak"}, std::nullopt},
    {"HQOffBringsSteepSlopesTo12", {"hq=on", "b1Slope=48", "b7Slope=24"}, 0, "click left 574 41",
     {"hq=off", "b1Slope=12", "b7Slope=12"}, std::vector<uint32_t>{23, 23, 23, 23}},
    {"HQIsLockedWhileRunning", {"hq=on"}, 1, "click left 574 41", {"hq=on"}, std::vector<uint32_t>{}},
    {"BypassSwitches", {}, 0, "click left 597 114", {"bypass=on"}, std::vector<uint32_t>{23}},
    {"ThreeGraphPressesComeBackTo6Db", {}, 0, "click left 400 40\nclick left 400 40\nclick left 400 40",
     {"graphRange=6"}, std::vector<uint32_t>{23, 23, 23, 23, 23, 23}},
    {"ClipClearingSendsNothing", {}, 0, "click left 620 230", {}, std::vector<uint32_t>{}},
    {"ABSwitchesTheMemory", {"b2Gain=3.00"}, 0, "click left 617 41", {"abSelect=B", "b2Gain=0.00"}, std::nullopt},
    {"ABTwiceComesBack", {"b2Gain=3.00"}, 0, "click left 617 41\nclick left 617 41", {"abSelect=A", "b2Gain=3.00"},
     std::nullopt},
    {"ABWithCtrlLeavesTheLiveBlock", {"b2Gain=3.00"}, 0, "key ctrl down\nclick left 617 41",
     {"abSelect=A", "b2Gain=3.00"}, std::nullopt},
};

// Menus: the value lists (B2 Freq 92..155 x 282..298, its left half to
// column 123), the assignment list (the Track link field's left quarter, to
// column 582) and the Options button (572..623 x 133..160). A menu is
// answered by its K-th item, separators not counted.
const Scenario kMenuScenarios[] = {
    {"AValueListChoiceIsCommitted", {}, 0, "click left 100 290\nmenu 70", {At("b2Freq", 69)},
     std::vector<uint32_t>{25, 26, 23}},
    {"ADismissedValueListChangesNothing", {}, 0, "click left 100 290\nmenu none", {"b2Freq=80"},
     std::vector<uint32_t>{25, 26}},
    {"ChoosingTheValueShownChangesNothing", {}, 0, "click left 100 290\nmenu 65", {"b2Freq=80"},
     std::vector<uint32_t>{25, 26}},
    {"TheRightHalfStillClicks", {}, 0, "click left 124 285", {At("b2Freq", 65)}, std::vector<uint32_t>{23}},
    {"TheMonitorList", {}, 0, "click left 570 68\nmenu 5", {"monitor=M"}, std::vector<uint32_t>{25, 26, 23}},
    {"TheSlopeListWithHQ", {"hq=on"}, 0, "click left 20 333\nmenu 4", {"b1Slope=48"}, std::nullopt},
    {"TheAssignmentListWithTrackLinkSelectsTheChannel", {}, 0, "click left 570 185\nmenu 1", {},
     std::vector<uint32_t>{25, 26, 24, 23}},
    {"ADismissedAssignmentListStillEndsWith23", {}, 0, "click left 570 185\nmenu none", {},
     std::vector<uint32_t>{25, 26, 23}},
    {"TheOptionsMenuSendsNoCodes", {}, 0, "click left 597 146\nmenu none", {}, std::vector<uint32_t>{}},
    {"TheOptionsButtonIsDeadWhileRunning", {}, 1, "click left 597 146", {}, std::vector<uint32_t>{}},
    // The press that closes the About box is consumed: the graph keeps its range.
    {"APressClosesTheAboutBoxAndDoesNothingElse", {}, 0,
     "click left 597 146\nmenu 4\nwait 100\nmove 200 100\nwait 100\nclick left 400 100", {"graphRange=6"},
     std::vector<uint32_t>{}},
    {"AKeyClosesTheAboutBox", {}, 0, "click left 597 146\nmenu 4\nwait 100\nkey shift down\nclick left 400 100",
     {"graphRange=12"}, std::nullopt},
};

// Runs one row on an editor of its own, so no remembered band mode reaches the next row. It
// returns void because ASSERT_EQ leaves the function with a plain return.
void Play(const Scenario& c) {
  ScriptedModuleEditor editor(c.settings, c.transport);
  // A script that fails gives back a text, which the failure message shows; the checks below are
  // then skipped, as they would judge a half-played script.
  ASSERT_EQ(editor.Play(c.script), "");
  for (const std::string& e : c.expected) {
    // "b2Gain=0.25" yields b2Gain. Without a "=" the whole text becomes the name and both
    // comparisons fail, since their left side has one.
    const std::string name = e.substr(0, e.find('='));
    EXPECT_EQ(name + "=" + editor.LiveText(name), e) << "live";
    EXPECT_EQ(name + "=" + editor.StoredText(name), e) << "stored";
  }
  if (c.codes) {
    // Length and order count too, so one commit too many fails the row.
    EXPECT_EQ(editor.host.codes, *c.codes);
  }
}

// The fixture holds no state; it gives the table a suite name to filter by, as in
// Scripts/FieldEditing.Plays/ClickInTheUpperHalfStepsUp.
class FieldEditing : public ::testing::TestWithParam<Scenario> {};
// Drag offsets count from the press at row 290: 8 rows down is -4 a step. The 790 ms wait falls
// just short of 800, so it takes in ten steps 80 ms apart (184 - 40) or five 160 ms apart (184 +
// 5), and no further one. A move to row 20 still gives +4 a step, as the cursor is held at the
// field's top row, 282.
TEST_P(FieldEditing, Plays) { Play(GetParam()); }
// Without the lambda the tests would be numbered by row, and adding a scenario in the middle would
// rename those after it.
INSTANTIATE_TEST_SUITE_P(Scripts, FieldEditing, ::testing::ValuesIn(kFieldScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

class TrimDrag : public ::testing::TestWithParam<Scenario> {};
// A row is a quarter dB: 285 - 275 = 10 rows give 2.50. The reset scenario starts at 6.00 dB, 24
// rows above 285, so its press has to be at row 261.
TEST_P(TrimDrag, Plays) { Play(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Scripts, TrimDrag, ::testing::ValuesIn(kTrimScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

class Buttons : public ::testing::TestWithParam<Scenario> {};
// Some scenarios differ by a single step and belong together: a second Ctrl press brings the bands
// back, but with a plain click in between they are forgotten and the same press leaves them off.
TEST_P(Buttons, Plays) { Play(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Scripts, Buttons, ::testing::ValuesIn(kButtonScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

class Menus : public ::testing::TestWithParam<Scenario> {};
// Menu items count from 1 and table indexes from 0, so "menu 70" is index 69, and "menu 65" is the
// 80 already shown, for which no 23 follows 25 and 26. Both About box scenarios click the graph:
// the range stays at 6 when that press closes the box and goes to 12 when a key closed it first.
TEST_P(Menus, Plays) { Play(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Scripts, Menus, ::testing::ValuesIn(kMenuScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv::test
