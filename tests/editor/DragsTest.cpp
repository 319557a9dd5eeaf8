// Marker drags in the graph, the drag thread's held steps, and what the
// window thread does meanwhile, played on the virtual clock.
#include <gtest/gtest.h>

#include "editor/Layout.h"
#include "params/ParamTable.h"
#include "tests/editor/ScriptedEditor.h"
#include "tests/fixtures/MarkerScripts.h"

namespace kv::test {
namespace {

using platform::SoftPlatform;

TEST(MarkerDrag, GainFollowsTheRowInHalfDbSteps) {
  struct Case {
    const char* range;
    int row;
    const char* gain;
  } cases[] = {
      {"6", 102, "0.50"}, {"6", 105, "0.50"}, {"6", 96, "1.00"}, {"6", 0, "6.00"},  // the strip ends at row 35
      {"6", 114, "-0.50"}, {"24", 102, "2.00"},
  };
  for (const Case& c : cases) {
    ScriptedEditor e({"b4Mode=LR", std::string("graphRange=") + c.range});
    const Marker m = MarkerOf(e, 4);
    ASSERT_EQ(m.y, 108);
    ASSERT_EQ(e.Play(Press(m) + MoveTo(m.x, c.row) + "up left"), "");
    EXPECT_EQ(e.LiveText("b4Gain"), c.gain) << c.range << " dB range, row " << c.row;
    EXPECT_EQ(e.LiveText("b4Freq"), "2k0");
  }
}

TEST(MarkerDrag, FrequencyFollowsTheColumnWithShift) {
  struct Case {
    int column;
    const char* frequency;
  } cases[] = {{333, "990"}, {26, "16"}, {0, "16"}, {600, "20k0"}};
  for (const Case& c : cases) {
    ScriptedEditor e({"b4Mode=LR"});
    const Marker m = MarkerOf(e, 4);
    ASSERT_EQ(e.Play("key shift down\n" + Press(m) + MoveTo(c.column, m.y) + "up left"), "");
    EXPECT_EQ(e.LiveText("b4Freq"), c.frequency) << "column " << c.column;
    EXPECT_EQ(e.LiveText("b4Gain"), "0.00");
  }
}

// The rule goes with the parameter chosen at the press, whatever Shift does
// later: a frequency is never set from a row, nor a gain from a column.
TEST(MarkerDrag, KeepsTheRuleOfThePress) {
  {
    ScriptedEditor e({"b4Mode=LR"});
    const Marker m = MarkerOf(e, 4);
    ASSERT_EQ(e.Play("key shift down\n" + Press(m) + "key shift up\n" + MoveTo(333, 60) + "up left"), "");
    EXPECT_EQ(e.LiveText("b4Freq"), "990");
    EXPECT_EQ(e.LiveText("b4Gain"), "0.00");
  }
  {
    ScriptedEditor e({"b4Mode=LR"});
    const Marker m = MarkerOf(e, 4);
    ASSERT_EQ(e.Play(Press(m) + "key shift down\n" + MoveTo(333, 96) + "up left"), "");
    EXPECT_EQ(e.LiveText("b4Gain"), "1.00");
    EXPECT_EQ(e.LiveText("b4Freq"), "2k0");
  }
}

TEST(MarkerDrag, ARightPressResetsToTheDefault) {
  ScriptedEditor e({"b4Mode=LR", "b4Gain=6.00"});
  const Marker m = MarkerOf(e, 4);
  ASSERT_EQ(e.Play(Press(m) + MoveTo(m.x, m.y + 12) + "down right\nup right\nup left"), "");
  EXPECT_EQ(e.LiveText("b4Gain"), "0.00");
  EXPECT_EQ(e.StoredText("b4Gain"), "0.00");
}

TEST(WidthDrag, CloseToTheMarkerNothingChanges) {
  ScriptedEditor e({"b4Mode=LR"});
  const Marker m = MarkerOf(e, 4);
  ASSERT_EQ(e.Play("key ctrl down\n" + Press(m) + MoveTo(m.x, m.y - 3) + "wait 1000\nup left"), "");
  EXPECT_EQ(e.LiveText("b4Width"), "1.3");
}

TEST(WidthDrag, TheCutsSlopeStopsAt12WithoutHQ) {
  for (const char* hq : {"hq=off", "hq=on"}) {
    ScriptedEditor e({hq, "b7Mode=LR"});
    const Marker m = MarkerOf(e, 7);
    ASSERT_EQ(e.Play("key ctrl down\n" + Press(m) + MoveTo(m.x, m.y - 5) + "wait 1000\nup left"), "");
    EXPECT_EQ(e.LiveText("b7Slope"), std::string(hq) == "hq=on" ? "48" : "12") << hq;
  }
}

TEST(WidthDrag, ARightPressResetsAndEndsIt) {
  ScriptedEditor e({"b4Mode=LR", "b4Width=2.0"});
  const Marker m = MarkerOf(e, 4);
  ASSERT_EQ(e.Play("key ctrl down\n" + Press(m) + MoveTo(m.x, m.y + 5) + "wait 250\ndown right\nwait 1000\nup left"),
            "");
  EXPECT_EQ(e.LiveText("b4Width"), "1.3");
}

// A width drag's steps fall at fixed instants of the virtual clock, however
// the threads are scheduled: the first sample 20 ms after the press still
// finds the cursor on the marker, the cursor 5 rows above it from then on
// starts a step at 100 ms and every 200 ms after, and each step lands 120 ms
// after it started. A step still sleeping when the button comes up is
// dropped, so the word depends only on the release's instant.
TEST(WidthDrag, EveryRunGivesTheSameWords) {
  struct Case {
    int releaseMs;
    int steps;
  } cases[] = {{130, 0}, {150, 0}, {210, 0}, {230, 1}, {330, 1}, {350, 1}, {410, 1},
               {430, 2}, {550, 2}, {580, 2}, {610, 2}, {630, 3}};
  for (const Case& c : cases)
    for (int run = 0; run < 4; ++run) {
      ScriptedEditor e({"b4Mode=LR"});
      const Marker m = MarkerOf(e, 4);
      ASSERT_EQ(e.Play("key ctrl down\n" + Press(m) + MoveTo(m.x, m.y - 5) + "wait " +
                       std::to_string(c.releaseMs) + "\nup left\nwait 500"),
                "");
      EXPECT_EQ(e.LiveText("b4Width"), At("b4Width", 12 + c.steps)) << "released at " << c.releaseMs << " ms, run " << run;
    }
}

// A wheel turn while a drag is held starts nothing else (over the graph it
// would start the window move, which takes the release, and over a field or
// the trim it would step the word): the release still
// ends the drag, frees the cursor and leaves the window in place, the word
// stays as the release left it, and the next click reaches its control.
TEST(HeldDrag, AWheelTurnLeavesTheReleaseToTheDrag) {
  struct Case {
    const char* name;
    std::string held;  // the press and what follows until the wheel turns
    const char* word;
  } cases[] = {
      {"width drag", "key ctrl down\nmove 380 108\ndown left\nmove 380 95\nwait 300\n", "b4Width"},
      {"gain drag", "move 380 108\ndown left\nmove 380 96\n", "b4Gain"},
      {"frequency drag", "key shift down\nmove 380 108\ndown left\nmove 333 108\n", "b4Freq"},
      {"field drag", "move 280 290\ndown left\nwait 300\nmove 309 298\nwait 100\n", "b4Freq"},
      {"trim drag", "move 579 285\ndown left\nmove 579 275\n", "trim"},
  };
  for (const Case& c : cases) {
    ScriptedEditor e({"b4Mode=LR"});
    SoftPlatform& desktop = e.rig.desktop;
    const platform::Rect before = desktop.WindowScreenRect(e.rig.editor.window);
    ASSERT_EQ(e.Play(c.held), "") << c.name;
    // A turn at the instant the drag holds the word, over its control or
    // not, steps nothing.
    const std::string held = e.LiveText(c.word);
    ASSERT_EQ(e.Play("wheel 1"), "") << c.name;
    EXPECT_EQ(e.LiveText(c.word), held) << c.name << ": the wheel stepped the word";
    ASSERT_EQ(e.Play("wheel -1\nup left\nkey ctrl up\nkey shift up"), "") << c.name;
    const std::string released = e.LiveText(c.word);
    platform::Rect confined;
    EXPECT_FALSE(desktop.CursorConfinement(confined)) << c.name;
    EXPECT_EQ(e.rig.editor.edit.Load().gesture, Gesture::None) << c.name;
    ASSERT_EQ(e.Play("wait 1000\nmove 380 60\nwait 1000\nclick left 140 220"), "") << c.name;
    EXPECT_EQ(e.LiveText(c.word), released) << c.name;
    EXPECT_EQ(e.LiveText("b2Mode"), "LR") << c.name << ": the next click reaches band 2's button";
    const platform::Rect after = desktop.WindowScreenRect(e.rig.editor.window);
    EXPECT_EQ(after.left, before.left) << c.name;
    EXPECT_EQ(after.top, before.top) << c.name;
  }
}

// Only a marker the graph draws takes a press: one more than 5 rows outside
// the graph leaves the press to the field under it (an arrow steps it, the
// left half opens its list), and one partly drawn at the graph's edge still
// takes it.
TEST(MarkerDrag, OnlyADrawnMarkerTakesAPress) {
  struct Case {
    const char* name;
    std::vector<std::string> settings;
    int band;
    int column, row;  // of the press: from the marker's column, and the row
    const char* answer;
    std::vector<std::string> expected;
  } cases[] = {
      {"band 4 under B5 Gain's upper arrow", {"b4Mode=LR", "b4Gain=-11.50"}, 4, 0, 243, "",
       {"b5Gain=0.25", "b4Gain=-11.50"}},
      {"band 3 under B4 Width's left half", {"b3Mode=LR", "b3Gain=-18.00"}, 3, 5, 327, "menu none\n",
       {"b4Width=1.3", "b3Gain=-18.00"}},
      {"band 4 at the graph's top, brackets cut", {"b4Mode=LR", "b4Gain=6.00"}, 4, 0, 36, "", {"b4Gain=0.00"}},
  };
  for (const Case& c : cases) {
    ScriptedEditor e(c.settings);
    const Marker m = MarkerOf(e, c.band);
    ASSERT_EQ(e.Play(std::string(c.answer) + MoveTo(m.x + c.column, c.row) + "down left\n" + MoveTo(m.x, 108) +
                     "up left"),
              "")
        << c.name;
    for (const std::string& word : c.expected) {
      const std::string name = word.substr(0, word.find('='));
      EXPECT_EQ(name + "=" + e.LiveText(name), word) << c.name;
    }
  }
}

// Twenty drags, each held 100 ms away from its origin: two steps of -4 each
// time. A wake-up lost between a drag's end and the next start would cost a
// drag its steps.
TEST(DragThread, NoDragStartIsLost) {
  ScriptedEditor e;
  std::string script;
  for (int i = 0; i < 20; ++i) script += "move 280 290\ndown left\nwait 300\nmove 309 298\nwait 100\nup left\nwait 30\n";
  ASSERT_EQ(e.Play(script), "");
  EXPECT_EQ(e.LiveText("b4Freq"), At("b4Freq", 184 - 20 * 8));
}

TEST(DragThread, TheCursorIsConfinedAndShapedDuringAFieldDrag) {
  ScriptedEditor e;
  SoftPlatform& desktop = e.rig.desktop;
  ASSERT_EQ(e.Play("move 280 290\ndown left\nwait 300"), "");
  platform::Rect confined;
  ASSERT_TRUE(desktop.CursorConfinement(confined));
  const platform::Point corner = desktop.ClientToScreen(e.rig.editor.window, {309, 282});
  EXPECT_EQ(confined.left, corner.x);
  EXPECT_EQ(confined.right, corner.x + 1);
  EXPECT_EQ(confined.top, corner.y);
  EXPECT_EQ(confined.bottom, corner.y + 17);
  EXPECT_EQ(desktop.CurrentCursor(), e.rig.resources.plusMinusCursor);
  EXPECT_EQ(desktop.CursorDisplayCount(), 0);
  ASSERT_EQ(e.Play("move 309 298\nup left"), "");
  EXPECT_FALSE(desktop.CursorConfinement(confined));
  EXPECT_EQ(desktop.CurrentCursor(), desktop.ArrowCursor());
}

// Closing the editor (and then shutting down) in the middle of a held drag
// ends the drag: the cursor is free and the thread stops.
TEST(DragThread, ClosingInTheMiddleOfADragEndsIt) {
  ScriptedEditor e;
  ASSERT_EQ(e.Play("move 280 290\ndown left\nwait 300\nmove 309 298\nwait 100"), "");
  const std::string held = e.LiveText("b4Freq");
  e.rig.editor.CloseEditor();
  EXPECT_EQ(e.rig.editor.edit.Load().gesture, Gesture::None);
  platform::Rect confined;
  EXPECT_FALSE(e.rig.desktop.CursorConfinement(confined));
  e.rig.desktop.RunFor(1000);
  EXPECT_EQ(e.LiveText("b4Freq"), held);
}

// While a press waits for its release, the thread's other messages still
// reach their windows and a request to quit survives; only input is swallowed.
TEST(ClickWait, SwallowsOnlyInput) {
  ScriptedEditor e;
  SoftPlatform& desktop = e.rig.desktop;
  static std::vector<uint32_t> seen;
  seen.clear();
  platform::WindowClass c;
  c.name = "Bystander";
  c.procedure = [](void*, platform::WindowHandle, uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
    seen.push_back(m);
    return 0;
  };
  ASSERT_TRUE(desktop.RegisterWindowClass(c));
  platform::WindowDescription d;
  d.className = "Bystander";
  const platform::WindowHandle bystander = desktop.CreatePopupWindow(d);
  const uint64_t now = desktop.ClockTime();
  constexpr uint32_t kPrivate = 0xC123;
  auto post = [&](uint64_t at, platform::WindowHandle to, uint32_t message) {
    SoftPlatform::Input in;
    in.kind = SoftPlatform::InputKind::Post;
    in.time = at;
    in.relativeTo = to;
    in.message = message;
    desktop.QueueInput(in);
  };
  post(now + 50, bystander, kPrivate);
  post(now + 60, bystander, platform::kMsgMouseMove);
  post(now + 70, 0, platform::kMsgQuit);
  ASSERT_EQ(e.Play("move 140 243\ndown left\nwait 150\nup left"), "");
  EXPECT_EQ(e.LiveText("b2Gain"), "0.25");  // still a click
  EXPECT_EQ(seen, std::vector<uint32_t>{kPrivate});
  EXPECT_TRUE(desktop.QuitRequested());
}

// A switched control shows its bitmap copied from (0, 0); switched back, the skin.
TEST(Redraw, ASwitchedButtonShowsItsBitmapAndTheSkinAgain) {
  ScriptedEditor e;
  SoftPlatform& desktop = e.rig.desktop;
  const DrawingResources& r = e.rig.resources;
  const LayoutRect& button = BandButton(2);
  auto shows = [&](const platform::SoftBitmap& picture, int fromX, int fromY) {
    const platform::SoftBitmap window = desktop.WindowPixels(e.rig.editor.window);
    for (int y = 0; y < button.Height(); ++y)
      for (int x = 0; x < button.Width(); ++x)
        if (window.Pixel(button.left + x, button.top + y) != picture.Pixel(fromX + x, fromY + y)) return false;
    return true;
  };
  ASSERT_EQ(e.Play("click left 140 220"), "");
  EXPECT_TRUE(shows(desktop.BitmapPixels(r.bitmaps[kLRButtonBit]), 0, 0));
  ASSERT_EQ(e.Play("click right 140 220"), "");
  EXPECT_TRUE(shows(desktop.BitmapPixels(r.bitmaps[kLButtonBit]), 0, 0));
  ASSERT_EQ(e.Play("click left 140 220"), "");
  EXPECT_TRUE(shows(desktop.BitmapPixels(r.bitmaps[kMainBit]), button.left, button.top));
}

}  // namespace
}  // namespace kv::test
