// The UI's editor alone, without X: port values in, the editor's
// gestures through the soft desktop on the wall clock, port writes out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "editor/ChannelLabel.h"
#include "editor/Layout.h"
#include "graph/BandMarkers.h"
#include "lv2/PortMapping.h"
#include "lv2/PortTable.h"
#include "lv2/ui/UiModule.h"
#include "params/ParamTable.h"
#include "platform/soft/InputScript.h"
#include "x11editor/DesktopPaths.h"
#include "x11editor/UserPresets.h"
#include "x11editor/X11Menu.h"

namespace kv {
namespace {

using platform::SoftPlatform;

int PortNamed(const std::string& symbol) {
  for (int k = 0; k < kPortCount; ++k)
    if (symbol == PortAt(k).symbol) return k;
  ADD_FAILURE() << "no port " << symbol;
  return -1;
}

// A UI host's side: the writes it received, by port symbol, last value
// kept; writes and touches in order ("b2Gain", "+trim", "-trim"); the
// portless words sent.
struct Writes final : UiHost {
  std::map<std::string, float> last;
  int count = 0;
  std::vector<std::string> calls;
  std::vector<PortlessMessage> sent;
  void WritePort(int port, float value) override {
    last[PortAt(port).symbol] = value;
    ++count;
    calls.push_back(PortAt(port).symbol);
  }
  void TouchPort(int port, bool grabbed) override {
    calls.push_back(std::string(grabbed ? "+" : "-") + PortAt(port).symbol);
  }
  void SendPortlessWords(const PortlessMessage& m) override { sent.push_back(m); }
};

// One fixture for plain and table tests alike, each on a single base.
template <class Base>
class UiFixture : public Base {
 protected:
  // 48 kHz, where the closed host's module starts an assignment with high
  // quality on and the plug-in with it off: the editor starts as the
  // plug-in does.
  UiModule ui{48000};
  Writes writes;

  void SetUp() override {
    // As from the bundle: its kveq folder holds the factory presets and the manual.
    ui.Desktop().SetModuleFileName(DesktopPath(KV_LV2_BUNDLE "/karvelo-eq-ui.so").c_str());
    ASSERT_TRUE(ui.Open());
    ASSERT_EQ(ui.Shown().live.Get(hq), 0);
  }

  void Port(const std::string& symbol, float value) { ui.TakePortValue(PortNamed(symbol), value); }
  void Round() { ui.RunMessages(writes); }

  // Plays a script on the wall clock: input at once, waits while the
  // messages run, as a host calls the UI's idle.
  void Play(const std::string& script) {
    std::vector<platform::ScriptLine> lines;
    platform::ScriptError error;
    ASSERT_TRUE(platform::ParseInputScript(script, lines, error)) << error.reason;
    for (const platform::ScriptLine& line : lines) {
      if (line.kind == platform::ScriptLine::Kind::Wait) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(line.waitMs);
        while (std::chrono::steady_clock::now() < end) {
          Round();
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        continue;
      }
      for (SoftPlatform::Input input : line.inputs) {
        if (input.kind == SoftPlatform::InputKind::Move) input.relativeTo = ui.EditorWindow();
        ui.Desktop().QueueInput(input);
      }
    }
    Round();
  }

  platform::SoftBitmap Pixels() { return ui.Desktop().WindowPixels(ui.EditorWindow()); }
  // The portless words as the editor shows them: A in use, B held.
  PortlessWords ShownPortless() const {
    PortlessWords w;
    w.abSelect = ui.Shown().live.Get(abSelect);
    w.graphRange = ui.Shown().live.Get(graphRange);
    for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) w.heldMemory[p] = ui.Shown().memoryB.Get(p);
    return w;
  }
};
using UiModuleTest = UiFixture<::testing::Test>;

struct Gesture {
  const char* name;
  std::vector<std::pair<const char*, float>> ports;  // the host's values first
  const char* script;
  std::vector<std::pair<const char*, float>> written;
};

// Positions as in the editor's own scenarios: B2 Gain 92..155 x 239..255,
// band buttons at row 220 (B2 140, B6 417), B2's type button 110, the trim
// slider's 0 dB row 285, HQ 574 41, A/B 617 41, Bypass 597 114.
const Gesture kGestures[] = {
    {"ABandButtonSwitchesItsBandOn", {}, "click left 140 220", {{"b2Mode", 1}}},
    {"AClickInAFieldStepsIt", {}, "click left 140 243", {{"b2Gain", 0.25f}}},
    {"TheWheelStepsAField", {}, "move 140 247\nwheel 1\nwheel 1", {{"b2Gain", 0.5f}}},
    {"TheTypeButton", {}, "click left 110 220", {{"b2Type", 1}}},
    {"BypassIsTheEnabledPort", {}, "click left 597 114", {{"enabled", 0}}},
    {"TheTrimDrag", {}, "move 579 285\ndown left\nmove 579 275\nup left", {{"trim", 2.5f}}},
    {"HQIsWrittenThoughTheDllNeverReportsIt", {}, "click left 574 41", {{"hq", 1}}},
    {"HQOffWritesTheSlopesItBringsBack", {{"hq", 1}, {"b1Slope", 48}}, "click left 574 41",
     {{"hq", 0}, {"b1Slope", 12}}},
    {"ABWritesEveryWordTheOtherMemoryLoads", {{"b2Gain", 3}, {"b2Mode", 4}}, "click left 617 41",
     {{"b2Gain", 0}, {"b2Mode", 0}}},
    {"CtrlSwitchesEveryBandOff", {{"b2Mode", 4}, {"b6Mode", 1}}, "key ctrl down\nclick left 140 220",
     {{"b2Mode", 0}, {"b6Mode", 0}}},
    {"TheMonitorField", {}, "click left 620 64", {{"monitor", 1}}},
};

void PrintTo(const Gesture& g, std::ostream* os) { *os << g.name; }

class Gestures : public UiFixture<::testing::TestWithParam<Gesture>> {};

TEST_P(Gestures, WriteTheirPorts) {
  const Gesture& g = GetParam();
  for (const auto& [symbol, value] : g.ports) Port(symbol, value);
  Round();
  ASSERT_EQ(writes.count, 0) << "the host's own values are not written back";
  Play(g.script);
  for (const auto& [symbol, value] : g.written) {
    ASSERT_TRUE(writes.last.count(symbol)) << symbol;
    EXPECT_FLOAT_EQ(writes.last[symbol], value) << symbol;
  }
  EXPECT_EQ(writes.count, static_cast<int>(g.written.size())) << "one write a changed port";
}

INSTANTIATE_TEST_SUITE_P(Table, Gestures, ::testing::ValuesIn(kGestures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiModuleTest, PortValuesSetTheLiveWordsAndRedrawWithoutAWriteBack) {
  const platform::SoftBitmap before = Pixels();
  Port("b2Gain", 6.0f);
  Port("b2Mode", 1.0f);
  Port("enabled", 0.0f);
  Port("hq", 1.0f);
  Round();
  EXPECT_EQ(ValueToText(b2Gain, ui.Shown().live.Get(b2Gain)), "6.00");
  EXPECT_EQ(ui.Shown().live.Get(b2Mode), 1);
  EXPECT_EQ(ui.Shown().live.Get(bypass), 1);
  EXPECT_EQ(ui.Shown().live.Get(hq), 1);
  EXPECT_EQ(ui.Shown().stored.Get(hq), 1) << "kept as the settings keep it";
  EXPECT_EQ(writes.count, 0);
  EXPECT_NE(Pixels().rgb, before.rgb);
  // The host's echo of the same values changes nothing.
  const platform::SoftBitmap after = Pixels();
  Port("b2Gain", 6.0f);
  Round();
  EXPECT_EQ(Pixels().rgb, after.rgb);
  EXPECT_EQ(writes.count, 0);
}

TEST_F(UiModuleTest, MetersAreDrawnFromTheMeterPortsWithTheClipMarkAtFullScale) {
  const platform::SoftBitmap skin = Pixels();
  // Left at 0 dBFS, right at -30 dBFS; bottom rows 341, clip mark rows 227..235.
  Port("meter_l", 0.0f);
  Port("meter_r", -30.0f);
  Round();
  const platform::SoftBitmap lit = Pixels();
  EXPECT_NE(lit.Pixel(617, 341), skin.Pixel(617, 341));
  EXPECT_NE(lit.Pixel(617, 231), skin.Pixel(617, 231)) << "left clip mark";
  EXPECT_NE(lit.Pixel(621, 341), skin.Pixel(621, 341));
  EXPECT_EQ(lit.Pixel(621, 231), skin.Pixel(621, 231)) << "no right clip mark";
  EXPECT_EQ(lit.Pixel(621, 250), skin.Pixel(621, 250)) << "-30 dB stays low";
  // Silence: the bars fall back two steps an update, the clip mark stays.
  for (int i = 0; i < 60; ++i) {
    Port("meter_l", kMeterFloorDb);
    Port("meter_r", kMeterFloorDb);
    Round();
  }
  const platform::SoftBitmap fallen = Pixels();
  EXPECT_EQ(fallen.Pixel(617, 341), skin.Pixel(617, 341));
  EXPECT_NE(fallen.Pixel(617, 231), skin.Pixel(617, 231));
  // Bypassed, the meters clear.
  Port("enabled", 0.0f);
  Round();
  EXPECT_EQ(Pixels().Pixel(617, 231), skin.Pixel(617, 231));
}

TEST_F(UiModuleTest, AHeldFieldDragRunsOnTheDragThreadAndIsWritten) {
  // B4 Freq held 8 rows below its middle: the drag thread lowers it while
  // the rounds compare the ports.
  Play("move 280 290\ndown left\nwait 300\nmove 309 298\nwait 400\nup left\nwait 50");
  ASSERT_TRUE(writes.last.count("b4Freq"));
  EXPECT_LT(writes.last["b4Freq"], 2000.0f);
  EXPECT_EQ(PortValueOfWord(b4Freq, ui.Shown().live.Get(b4Freq)), writes.last["b4Freq"]);
}

TEST_F(UiModuleTest, AHostRepeatingAPortsValueKeepsAnEditorChangeNotYetWritten) {
  // The editor changes the word between two rounds, as the drag thread
  // does; the host sends the port's old value again before the next round.
  SoftPlatform::Input move;
  move.point = {140, 243};
  move.relativeTo = ui.EditorWindow();
  SoftPlatform::Input down, up;
  down.kind = SoftPlatform::InputKind::ButtonDown;
  up.kind = SoftPlatform::InputKind::ButtonUp;
  for (const SoftPlatform::Input& input : {move, down, up}) ui.Desktop().QueueInput(input);
  ui.Desktop().DispatchPendingMessages();
  Port("b2Gain", 0.0f);
  Round();
  EXPECT_FLOAT_EQ(writes.last["b2Gain"], 0.25f);
  EXPECT_EQ(ValueToText(b2Gain, ui.Shown().live.Get(b2Gain)), "0.25");
}

TEST_F(UiModuleTest, TwoEditorsOpenAtOnceShareNothing) {
  UiModule other(48000);
  ASSERT_TRUE(other.Open());
  Writes otherWrites;
  Play("click left 140 220");
  other.RunMessages(otherWrites);
  EXPECT_FLOAT_EQ(writes.last["b2Mode"], 1.0f);
  EXPECT_EQ(otherWrites.count, 0);
  EXPECT_EQ(other.Shown().live.Get(b2Mode), 0);
}

TEST_F(UiModuleTest, APressOnNoControlLeavesTheEditorInPlace) {
  const platform::Rect before = ui.Desktop().WindowScreenRect(ui.EditorWindow());
  Play("move 300 120\ndown left\nmove 900 700\nmove 1000 760\nup left\nclick left 140 220");
  const platform::Rect after = ui.Desktop().WindowScreenRect(ui.EditorWindow());
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_FLOAT_EQ(writes.last["b2Mode"], 1.0f) << "the next press still hits its control";
}

// A user at the prompts: picks menu items by their text, answers file
// dialogs with the paths given, notes every box and document, and answers
// a box of the module's own with a left press, noting how it looked.
struct User : SoftPlatform::Answerer {
  struct SeenBox {
    SoftPlatform::WindowState state;
    platform::SoftBitmap pixels;
  };
  explicit User(SoftPlatform& desktop) : desktop(desktop) {}
  SoftPlatform& desktop;
  std::deque<std::string> picks, files;
  std::vector<SoftPlatform::ShownMenu> menus;
  std::vector<std::string> boxes, documents;
  std::vector<SeenBox> ownBoxes;
  std::vector<SoftPlatform::ShownDialog> dialogs;
  uint32_t ChooseMenuItem(const SoftPlatform::ShownMenu& menu, platform::WindowHandle) override {
    menus.push_back(menu);
    if (picks.empty()) return 0;
    const std::string pick = picks.front();
    picks.pop_front();
    for (const SoftPlatform::MenuItem& item : menu.items)
      if (!item.separator && item.text == pick) return item.command;
    ADD_FAILURE() << "no item " << pick;
    return 0;
  }
  bool ChooseFile(const SoftPlatform::ShownDialog& dialog, std::string& path) override {
    dialogs.push_back(dialog);
    if (files.empty()) return false;
    path = files.front();
    files.pop_front();
    return true;
  }
  void ShowBox(const SoftPlatform::Box& box) override { boxes.push_back(box.text); }
  void OpenDocument(const std::string& path) override { documents.push_back(path); }
  uint32_t AwaitPress(platform::WindowHandle box) override {
    SeenBox seen;
    desktop.DescribeWindow(box, seen.state);
    seen.pixels = desktop.WindowPixels(box);
    ownBoxes.push_back(seen);
    return platform::kMsgLeftButtonDown;
  }
};

// The user's data folder is one of the test's own.
class AnsweredPrompts : public UiModuleTest {
 protected:
  User user{ui.Desktop()};
  const std::string dataHome = ::testing::TempDir() + "ui_data_home_" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
  void SetUp() override {
    std::filesystem::remove_all(dataHome);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    UiModuleTest::SetUp();
    ui.Desktop().SetAnswerer(&user);
  }
  void TearDown() override {
    ui.Desktop().SetAnswerer(nullptr);
    unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(dataHome);
  }
};

TEST_F(AnsweredPrompts, AValueListEntryChosenIsWritten) {
  // B2 Freq's list (its field at 100 290), answered with an entry's text.
  user.picks = {"3k6"};
  Play("click left 100 290");
  ASSERT_EQ(user.menus.size(), 1u);
  const SoftPlatform::ShownMenu& list = user.menus[0];
  ASSERT_TRUE(writes.last.count("b2Freq")) << "no item 3k6 in a list of " << list.items.size();
  const std::optional<int32_t> word = WordOfPortValue(b2Freq, writes.last["b2Freq"]);
  ASSERT_TRUE(word);
  EXPECT_EQ(ValueToText(b2Freq, *word), "3k6");
  // Each item's place in the menu's picture finds that item again.
  ASSERT_EQ(list.itemRects.size(), list.items.size());
  for (size_t i = 0; i < list.items.size(); ++i) {
    const platform::Rect& r = list.itemRects[i];
    EXPECT_EQ(MenuItemAt(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2), list.items[i].separator ? -1 : int(i));
  }
  EXPECT_EQ(MenuItemAt(list, -1, -1), -1);
}

TEST_F(AnsweredPrompts, ADismissedMenuChangesNothing) {
  Play("click left 100 290");
  EXPECT_EQ(user.menus.size(), 1u);
  EXPECT_EQ(writes.count, 0);
}

TEST_F(AnsweredPrompts, PresetsSavedAndLoadedThroughTheFileDialogsAndAFailureInABox) {
  const std::string path = ::testing::TempDir() + "ui_presets.kvq";
  std::remove(path.c_str());
  Port("b2Gain", 6.0f);
  Round();
  user.picks = {"Save Presets"};
  user.files = {path};
  Play("click left 597 146");
  ASSERT_TRUE(user.boxes.empty()) << user.boxes[0];
  Port("b2Gain", 0.0f);
  Round();
  user.picks = {"Load Presets"};
  user.files = {path};
  Play("click left 597 146");
  ASSERT_TRUE(user.boxes.empty()) << user.boxes[0];
  EXPECT_FLOAT_EQ(writes.last["b2Gain"], 6.0f);
  // A file that is not there: a box says so, nothing changes.
  const int before = writes.count;
  user.picks = {"Load Presets"};
  user.files = {path + ".missing"};
  Play("click left 597 146");
  ASSERT_EQ(user.boxes.size(), 1u);
  EXPECT_NE(user.boxes[0].find(".missing"), std::string::npos) << user.boxes[0];
  EXPECT_EQ(writes.count, before);
  std::remove(path.c_str());
}

TEST_F(AnsweredPrompts, HelpOpensTheManual) {
  user.picks = {"Help"};
  Play("click left 597 146");
  ASSERT_EQ(user.documents.size(), 1u);
  const std::string manual = UnixPath(user.documents[0]);
  EXPECT_EQ(manual, KV_LV2_BUNDLE "/kveq/Manual.pdf");
  EXPECT_TRUE(std::filesystem::is_regular_file(manual))
      << manual << " is not there: ./kv build puts it into the bundle (it needs python3-reportlab)";
}

// Users' presets go to their own data folder, and the factory presets of
// the bundle are a link away from it, in both dialogs.
TEST_F(AnsweredPrompts, PresetsStartInTheUsersDataFolderWhereALinkLeadsToTheFactoryOnes) {
  const std::string folder = dataHome + "/karvelo-eq/presets/";
  Port("b2Gain", 6.0f);
  Round();
  user.picks = {"Save Presets", "Load Presets"};
  user.files = {folder + "mine.kvq", folder + kFactoryPresetsLink + "/telephone.kvq"};
  Play("click left 597 146");
  Play("click left 597 146");
  ASSERT_TRUE(user.boxes.empty()) << user.boxes[0];
  ASSERT_EQ(user.dialogs.size(), 2u);
  for (const SoftPlatform::ShownDialog& d : user.dialogs) EXPECT_EQ(d.initialFolder, DesktopPath(folder));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "mine.kvq")) << "the user's preset was not saved there";
  EXPECT_EQ(std::filesystem::read_symlink(folder + kFactoryPresetsLink), KV_LV2_BUNDLE "/kveq");
  EXPECT_FLOAT_EQ(writes.last["b2Gain"], 0.0f) << "the factory preset was not loaded";
}

// The box is up, painted, over the editor's top-left corner until the
// user's press, which closes it and does nothing else.
TEST_F(AnsweredPrompts, AboutShowsItsBoxUntilAPress) {
  user.picks = {"About"};
  Play("click left 597 146");
  ASSERT_EQ(user.ownBoxes.size(), 1u) << "the About box did not wait for the user";
  const User::SeenBox& about = user.ownBoxes[0];
  EXPECT_EQ(about.state.title, "About");
  EXPECT_TRUE(about.state.visible);
  const platform::Rect editor = ui.Desktop().WindowScreenRect(ui.EditorWindow());
  EXPECT_EQ(about.state.screen.left, editor.left);
  EXPECT_EQ(about.state.screen.top, editor.top);
  EXPECT_EQ(about.pixels.Pixel(0, 0), platform::Rgb(240, 240, 240)) << "the gradient's first band";
  for (platform::WindowHandle w : ui.Desktop().Windows()) {
    SoftPlatform::WindowState state;
    ASSERT_TRUE(ui.Desktop().DescribeWindow(w, state));
    EXPECT_NE(state.title, "About") << "the press closed the box";
  }
  EXPECT_EQ(writes.count, 0);
}

TEST_F(UiModuleTest, TheCloseButtonOpensTheEditorAgain) {
  Play("click left 618 13");
  EXPECT_NE(ui.EditorWindow(), 0u);
}

// In a host that keeps its UIs open the Close button is drawn inactive (its
// face dimmed, the rest of the picture as it was) and a press on it closes
// nothing; before that, a press tells the round that the editor closed.
TEST_F(UiModuleTest, AnInactiveCloseButtonLooksItAndClosesNothing) {
  // A click on it, and the round that follows.
  auto clickClose = [&] {
    using Kind = SoftPlatform::InputKind;
    for (const Kind kind : {Kind::Move, Kind::ButtonDown, Kind::ButtonUp}) {
      SoftPlatform::Input input;
      input.kind = kind;
      input.point = {618, 13};
      input.relativeTo = ui.EditorWindow();
      ui.Desktop().QueueInput(input);
    }
    return ui.RunMessages(writes);
  };
  EXPECT_TRUE(clickClose()) << "an active Close button closes";
  const platform::SoftBitmap active = ui.Picture();
  ui.DisableClose();
  const platform::SoftBitmap inactive = ui.Picture();
  const LayoutRect& close = LayoutOf(Control::CloseButton);
  int dimmed = 0, elsewhere = 0;
  for (int y = 0; y < active.height; ++y)
    for (int x = 0; x < active.width; ++x) {
      const platform::Color a = active.Pixel(x, y), i = inactive.Pixel(x, y);
      if (!close.Contains(x, y)) elsewhere += a != i;
      else if (a != i) {
        ++dimmed;
        auto spread = [](platform::Color c) {
          return std::max({platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)}) -
                 std::min({platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)});
        };
        EXPECT_LE(spread(i), spread(a)) << "no colour where there was less at " << x << "," << y;
      }
    }
  EXPECT_GT(dimmed, close.Width() * close.Height() / 2) << "the button's face is dimmed";
  EXPECT_EQ(elsewhere, 0);
  EXPECT_FALSE(clickClose()) << "an inactive Close button closes nothing";
  EXPECT_NE(ui.EditorWindow(), 0u);
}

// A held drag is a touch of its port: it begins before the first write and
// ends after the last; a click is no gesture.
TEST_F(UiModuleTest, AHeldDragTouchesItsPortAroundItsWrites) {
  Port("b2Mode", 1.0f);
  Round();
  const MarkerPlace marker = BandMarker(ui.Shown().derived, 2);
  const int x = marker.x, y = marker.y;
  struct Drag {
    const char* symbol;
    std::string script;
  };
  const Drag drags[] = {
      {"trim", "move 579 285\ndown left\nwait 60\nmove 579 275\nwait 60\nmove 579 270\nwait 60\nup left\nwait 30"},
      {"b4Freq", "move 280 290\ndown left\nwait 300\nmove 309 298\nwait 300\nup left\nwait 50"},
      {"b2Gain", "move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left\nwait 60\nmove " +
                     std::to_string(x) + " " + std::to_string(y - 10) + "\nwait 60\nmove " + std::to_string(x) + " " +
                     std::to_string(y - 20) + "\nwait 60\nup left\nwait 30"},
  };
  for (const Drag& drag : drags) {
    SCOPED_TRACE(drag.symbol);
    writes.calls.clear();
    Play(drag.script);
    const std::vector<std::string>& calls = writes.calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), std::string("+") + drag.symbol);
    EXPECT_EQ(calls.back(), std::string("-") + drag.symbol);
    for (size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i], drag.symbol);
  }
  writes.calls.clear();
  Play("click left 140 243");
  EXPECT_EQ(writes.calls, std::vector<std::string>{"b2Gain"});
}

// The host echoes the writes of a quick series late: the older echoes set
// nothing back, the newest confirms, and values the editor did not write
// lately are the host's own and taken.
TEST_F(UiModuleTest, LateEchoesOfOlderWritesAreNoHostChange) {
  Play("move 140 247\nwheel 1\nwait 10\nwheel 1\nwait 10\nwheel 1\nwait 10");
  ASSERT_EQ(writes.count, 3);
  auto shown = [&] { return ValueToText(b2Gain, ui.Shown().live.Get(b2Gain)); };
  ASSERT_EQ(shown(), "0.75");
  const platform::SoftBitmap drawn = Pixels();
  for (const float echo : {0.25f, 0.5f}) {
    Port("b2Gain", echo);
    Round();
    EXPECT_EQ(shown(), "0.75") << echo;
  }
  Port("b2Gain", 0.75f);
  Round();
  EXPECT_EQ(Pixels().rgb, drawn.rgb);
  // Automation after the echoes, through a value written before.
  Port("b2Gain", 0.25f);
  Round();
  EXPECT_EQ(shown(), "0.25");
  Port("b2Gain", -3.0f);
  Round();
  EXPECT_EQ(shown(), "-3.00");
  EXPECT_EQ(writes.count, 3) << "the host's values are not written back";
}

TEST_F(UiModuleTest, AValueTheEditorNeverWroteIsTakenWhileEchoesAreDue) {
  Play("move 140 247\nwheel 1\nwait 10\nwheel 1\nwait 10");
  ASSERT_EQ(writes.count, 2);
  Port("b2Gain", 6.0f);
  Round();
  EXPECT_EQ(ValueToText(b2Gain, ui.Shown().live.Get(b2Gain)), "6.00");
}

// The words without a port leave the editor when they change and come back
// from the plug-in: an A/B switch sends the memory it left, the graph range
// its new range.
TEST_F(UiModuleTest, TheWordsWithoutAPortTravelAsMessages) {
  const LayoutRect& graph = LayoutOf(Control::CurveRect);
  const std::string graphClick = "click left " + std::to_string(graph.left + 20) + " " + std::to_string(graph.top + 10);
  Port("b2Mode", 1.0f);
  Port("b2Gain", 3.0f);
  Round();
  ASSERT_TRUE(writes.sent.empty()) << "the host's values are no change of the editor's";
  Play("click left 617 41");
  ASSERT_EQ(writes.sent.size(), 1u);
  const PortlessMessage ab = writes.sent[0];
  EXPECT_EQ(ab.words.abSelect, 1);
  EXPECT_EQ(ValueToText(b2Gain, ab.words.heldMemory[b2Gain]), "3.00") << "memory A as it was left";
  EXPECT_EQ(ab.words.heldMemory[b2Mode], 1);
  Play(graphClick);
  ASSERT_EQ(writes.sent.size(), 2u);
  EXPECT_EQ(writes.sent[1].words.graphRange, 1);
  EXPECT_EQ(writes.sent[1].sender, ab.sender);
  EXPECT_GT(writes.sent[1].serial, ab.serial);
}

// What a newly opened editor hears from the plug-in is shown: memory B in
// use, memory A held, the graph at its range; the A/B switch then loads the
// memory the plug-in kept.
TEST_F(UiModuleTest, ThePluginsWordsWithoutAPortAreShownAndUsed) {
  PortlessMessage kept;
  kept.words = ShownPortless();
  kept.words.abSelect = 1;
  kept.words.graphRange = 2;
  kept.words.heldMemory[b2Mode] = 4;
  kept.words.heldMemory[b2Gain] = *WordOfPortValue(b2Gain, 4.5f);
  const platform::SoftBitmap before = Pixels();
  ui.TakePortlessWords(kept);
  Round();
  EXPECT_TRUE(writes.sent.empty()) << "taken words are not sent back";
  EXPECT_EQ(ui.Shown().live.Get(abSelect), 1);
  EXPECT_EQ(ui.Shown().live.Get(graphRange), 2);
  EXPECT_NE(Pixels().rgb, before.rgb);
  Play("click left 617 41");
  EXPECT_FLOAT_EQ(writes.last["b2Gain"], 4.5f);
  EXPECT_FLOAT_EQ(writes.last["b2Mode"], 4.0f);
  // Out of range: nothing changes.
  PortlessMessage damaged = kept;
  damaged.words.graphRange = 7;
  const platform::SoftBitmap shown = Pixels();
  ui.TakePortlessWords(damaged);
  Round();
  EXPECT_EQ(Pixels().rgb, shown.rgb);
}

// The editor's own messages come back; one it has since overtaken sets
// nothing back, its latest and every other sender's are taken.
TEST_F(UiModuleTest, ItsOwnOvertakenMessageSetsNothingBack) {
  Play("click left 617 41");
  Play("click left 617 41");
  ASSERT_EQ(writes.sent.size(), 2u);
  const PortlessMessage toB = writes.sent[0], backToA = writes.sent[1];
  ASSERT_EQ(toB.words.abSelect, 1);
  ui.TakePortlessWords(toB);
  Round();
  EXPECT_EQ(ui.Shown().live.Get(abSelect), 0);
  ui.TakePortlessWords(backToA);
  Round();
  EXPECT_EQ(ui.Shown().live.Get(abSelect), 0);
  PortlessMessage other = toB;
  other.sender = toB.sender + 1;
  ui.TakePortlessWords(other);
  Round();
  EXPECT_EQ(ui.Shown().live.Get(abSelect), 1);
  EXPECT_EQ(writes.sent.size(), 2u);
}

// The UI's host has no tracks: the field names none, and a press on either
// part of it (the assignment list, the link switch) changes nothing.
TEST_F(AnsweredPrompts, TheTrackLinkFieldNamesNoTrackAndDoesNothing) {
  const LayoutRect& field = LayoutOf(Control::TrackLinkField);
  EXPECT_STREQ(ChannelLabel(ui.Shown().hostChannel, 0, 0).text, "- - -");
  const platform::SoftBitmap before = Pixels();
  const int middle = (field.top + field.bottom) / 2;
  Play("click left " + std::to_string(field.left + 2) + " " + std::to_string(middle) + "\nclick left " +
       std::to_string(field.right - 2) + " " + std::to_string(middle));
  EXPECT_TRUE(user.menus.empty());
  EXPECT_EQ(Pixels().rgb, before.rgb);
  EXPECT_EQ(writes.count, 0);
  EXPECT_TRUE(writes.sent.empty());
}

}  // namespace
}  // namespace kv
