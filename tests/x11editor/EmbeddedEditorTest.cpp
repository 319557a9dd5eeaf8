// The embedded editor in a window of a host of the tests' own on a virtual X
// server: opened and closed again and again, several at once on their own
// instances, a drag's gesture on the link, and the picture the LV2 editor
// draws for the same settings.
#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/Layout.h"
#include "instance/DirectInstanceLink.h"
#include "instance/HostParameters.h"
#include "instance/Instance.h"
#include "lv2/PortMapping.h"
#include "lv2/PortTable.h"
#include "lv2/ui/UiModule.h"
#include "params/ParamTable.h"
#include "platform/soft/InputScript.h"
#include "x11editor/EmbeddedEditor.h"

// Last: Xlib's macros would rename names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kv {
namespace {

using platform::SoftPlatform;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kRate = 48000;

// Entries of a folder of /proc/self: open descriptors, threads.
int Entries(const char* folder) {
  DIR* d = opendir(folder);
  if (d == nullptr) return -1;
  int n = 0;
  while (readdir(d) != nullptr) ++n;
  closedir(d);
  return n;
}

// A link that writes down what it hears: "+trim", "trim", "-trim".
struct RecordingLink final : InstanceLink {
  int32_t words[kParamCount] = {};
  PortlessWords portless;
  std::vector<std::string> calls;
  RecordingLink() {
    for (int p = 0; p < kParamCount; ++p) words[p] = Info(p).defaultValue;
  }
  int32_t Word(int p) const override { return words[p]; }
  void SetWord(int p, int32_t v) override {
    words[p] = v;
    calls.push_back(Symbol(HostParameterOfWord(p)));
  }
  void BeginGesture(int p) override { calls.push_back(std::string("+") + Symbol(HostParameterOfWord(p))); }
  void EndGesture(int p) override { calls.push_back(std::string("-") + Symbol(HostParameterOfWord(p))); }
  PortlessWords PortlessWordsNow() const override { return portless; }
  void SetPortlessWords(const PortlessWords& w) override { portless = w; }
  MeterReading Meters() const override { return {{kMeterFloorDb, kMeterFloorDb}, 0}; }
};

// An instance with its link, as an in-process adapter holds them.
struct LinkedInstance {
  Instance instance{kRate};
  DirectInstanceLink link{instance};
};

class EmbeddedEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "no X display: run under xvfb-run";
    parent_ =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 2 * kEditorWidth, 2 * kEditorHeight, 0, 0, 0);
    XMapWindow(display_, parent_);
    XSync(display_, False);
  }
  void TearDown() override {
    if (display_ == nullptr) return;
    XDestroyWindow(display_, parent_);
    XCloseDisplay(display_);
  }

  std::unique_ptr<EmbeddedEditor> Open(InstanceLink& link) {
    return EmbeddedEditor::Open(link, kRate, parent_, nullptr);
  }

  // The host's run loop for a while: its timer's rounds. Returns how many
  // said the user closed the editor.
  static int Run(EmbeddedEditor& e, int ms) {
    int closes = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    do {
      closes += e.OnTimer() ? 1 : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (Clock::now() < end);
    return closes;
  }

  // Plays a script on the wall clock, the host's rounds running meanwhile.
  static int Play(EmbeddedEditor& e, const std::string& script) {
    std::vector<platform::ScriptLine> lines;
    platform::ScriptError error;
    EXPECT_TRUE(platform::ParseInputScript(script, lines, error)) << error.reason;
    int closes = 0;
    for (const platform::ScriptLine& line : lines) {
      if (line.kind == platform::ScriptLine::Kind::Wait) {
        closes += Run(e, static_cast<int>(line.waitMs));
        continue;
      }
      for (SoftPlatform::Input input : line.inputs) {
        if (input.kind == SoftPlatform::InputKind::Move) input.relativeTo = e.EditorWindow();
        e.Desktop().QueueInput(input);
      }
    }
    return closes + Run(e, 30);
  }

  std::vector<Window> Children() {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> found;
    if (XQueryTree(display_, parent_, &root, &parent, &children, &count)) found.assign(children, children + count);
    if (children != nullptr) XFree(children);
    return found;
  }

  // The X window's pixels as the server has them.
  platform::SoftBitmap Shot(Window window) {
    XSync(display_, False);
    XImage* shot = XGetImage(display_, window, 0, 0, kEditorWidth, kEditorHeight, AllPlanes, ZPixmap);
    platform::SoftBitmap picture(kEditorWidth, kEditorHeight);
    if (shot == nullptr) return platform::SoftBitmap();
    for (int y = 0; y < kEditorHeight; ++y)
      for (int x = 0; x < kEditorWidth; ++x) {
        const unsigned long p = XGetPixel(shot, x, y);
        picture.SetPixel(x, y,
                         platform::Rgb(static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                                       static_cast<int>(p & 0xFF)));
      }
    XDestroyImage(shot);
    return picture;
  }

  Display* display_ = nullptr;
  Window parent_ = 0;
};

// Each opening shows the instance's words as they are then, in a child of
// the host's window; each closing leaves no window, connection, descriptor
// or thread behind.
TEST_F(EmbeddedEditorTest, OpensAndClosesTwentyTimesLeavingNothingBehind) {
  LinkedInstance linked;
  // Counted after the first closing: a sanitizer starts a thread of its own
  // with the first thread started.
  int descriptors = -1, threads = -1;
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    linked.instance.SetWord(b2Gain, 40 + i);
    std::unique_ptr<EmbeddedEditor> e = Open(linked.link);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Children(), std::vector<Window>{e->Window()});
    Run(*e, 20);
    EXPECT_EQ(e->Shown().live.Get(b2Gain), 40 + i);
    if (i % 2 == 1) Play(*e, "click left 140 220");  // closed with an edit just made
    e.reset();
    if (i == 0) {
      descriptors = Entries("/proc/self/fd");
      threads = Entries("/proc/self/task");
    }
  }
  EXPECT_TRUE(Children().empty());
  EXPECT_EQ(Entries("/proc/self/fd"), descriptors);
  EXPECT_EQ(Entries("/proc/self/task"), threads);
}

// Three editors on three instances: an edit in one reaches its instance
// only, and a host's change to one instance shows in its editor only.
TEST_F(EmbeddedEditorTest, ThreeEditorsAtOnceEachOnItsOwnInstance) {
  LinkedInstance linked[3];
  std::unique_ptr<EmbeddedEditor> editors[3];
  for (int i = 0; i < 3; ++i) {
    editors[i] = Open(linked[i].link);
    ASSERT_NE(editors[i], nullptr);
  }
  EXPECT_EQ(Children().size(), 3u);
  Play(*editors[0], "click left 140 220");  // B2's band button
  for (LinkedInstance& l : linked) l.link.TakeEdits();
  EXPECT_EQ(linked[0].instance.Word(b2Mode), 1);
  EXPECT_EQ(linked[1].instance.Word(b2Mode), 0);
  EXPECT_EQ(linked[2].instance.Word(b2Mode), 0);

  const int32_t trimBefore = linked[0].instance.Word(trim);
  linked[2].instance.SetWord(trim, trimBefore + 12);
  for (auto& e : editors) Run(*e, 20);
  EXPECT_EQ(editors[2]->Shown().live.Get(trim), trimBefore + 12);
  EXPECT_EQ(editors[0]->Shown().live.Get(trim), trimBefore);
  EXPECT_EQ(editors[1]->Shown().live.Get(trim), trimBefore);
  EXPECT_EQ(editors[0]->Shown().live.Get(b2Mode), 1);
  EXPECT_EQ(editors[1]->Shown().live.Get(b2Mode), 0);
}

// A held drag: its gesture begins before the first change and ends after
// the last, every change of the drag between; a click has no gesture.
TEST_F(EmbeddedEditorTest, ADragBeginsChangesAndEndsOnTheLink) {
  RecordingLink link;
  std::unique_ptr<EmbeddedEditor> e = Open(link);
  ASSERT_NE(e, nullptr);
  Play(*e, "move 579 285\ndown left\nwait 60\nmove 579 275\nwait 60\nmove 579 270\nwait 60\nup left\nwait 30");
  ASSERT_GE(link.calls.size(), 3u);
  EXPECT_EQ(link.calls.front(), "+trim");
  EXPECT_EQ(link.calls.back(), "-trim");
  for (size_t i = 1; i + 1 < link.calls.size(); ++i) EXPECT_EQ(link.calls[i], "trim");
  EXPECT_EQ(link.words[trim], e->Shown().live.Get(trim));
  EXPECT_NE(link.words[trim], Info(trim).defaultValue);

  link.calls.clear();
  Play(*e, "click left 140 243");
  EXPECT_EQ(link.calls, std::vector<std::string>{"b2Gain"});
}

// An editor closed in the middle of a drag ends the drag's gesture.
TEST_F(EmbeddedEditorTest, ClosingDuringADragEndsItsGesture) {
  RecordingLink link;
  std::unique_ptr<EmbeddedEditor> e = Open(link);
  ASSERT_NE(e, nullptr);
  Play(*e, "move 579 285\ndown left\nwait 60\nmove 579 275\nwait 60");
  ASSERT_FALSE(link.calls.empty());
  EXPECT_EQ(link.calls.front(), "+trim");
  e.reset();
  EXPECT_EQ(link.calls.back(), "-trim");
}

// In the host's window only the host closes the editor; in a window of its
// own its Close button tells the host, once.
TEST_F(EmbeddedEditorTest, TheCloseButtonClosesOnlyAWindowOfItsOwn) {
  const LayoutRect close = LayoutOf(Control::CloseButton);
  const std::string click = "click left " + std::to_string((close.left + close.right) / 2) + " " +
                            std::to_string((close.top + close.bottom) / 2);
  for (const bool embedded : {true, false}) {
    SCOPED_TRACE(embedded ? "in the host's window" : "in a window of its own");
    RecordingLink link;
    std::unique_ptr<EmbeddedEditor> e = EmbeddedEditor::Open(link, kRate, embedded ? parent_ : 0, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Play(*e, click), embedded ? 0 : 1);
    EXPECT_NE(e->EditorWindow(), 0u) << "the editor shows on";
  }
}

TEST_F(EmbeddedEditorTest, AHostHidesAndShowsTheEditorItKeeps) {
  RecordingLink link;
  std::unique_ptr<EmbeddedEditor> e = Open(link);
  ASSERT_NE(e, nullptr);
  auto mapped = [&] {
    XSync(display_, False);
    XWindowAttributes a;
    return XGetWindowAttributes(display_, e->Window(), &a) && a.map_state == IsViewable;
  };
  EXPECT_TRUE(mapped());
  e->Show(false);
  Run(*e, 20);
  EXPECT_FALSE(mapped());
  e->Show(true);
  Run(*e, 20);
  EXPECT_TRUE(mapped());
}

// For a host with no run loop: the editor's own thread takes the host's
// changes and hands on the editor's.
TEST_F(EmbeddedEditorTest, ItsOwnLoopRunsTheRounds) {
  LinkedInstance linked;
  std::unique_ptr<EmbeddedEditor> e = Open(linked.link);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->RunOwnLoop());
  linked.instance.SetWord(b4Gain, 70);
  const auto end = Clock::now() + std::chrono::seconds(2);
  while (e->Shown().live.Get(b4Gain) != 70 && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(e->Shown().live.Get(b4Gain), 70);
  e.reset();
}

// The same settings, from the LV2 editor's ports and from an instance,
// draw the same picture, and the X window shows it.
TEST_F(EmbeddedEditorTest, ThePictureIsTheLv2EditorsForTheSameSettings) {
  const struct {
    int word;
    int32_t value;
  } settings[] = {{b2Mode, 1}, {b2Gain, 70}, {b3Mode, 4}, {b3Freq, 30}, {b6Mode, 5},
                  {b6Type, 1}, {trim, 20},   {hq, 1},     {monitor, 1}};
  PortlessWords portless;
  portless.graphRange = 1;
  portless.abSelect = 0;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) portless.heldMemory[p] = Info(p).defaultValue;

  // In a host's window that keeps it open, as the embedded editor is.
  UiModule lv2(kRate);
  ASSERT_TRUE(lv2.Open());
  lv2.DisableClose();
  struct Silent final : UiHost {
    void WritePort(int, float) override {}
    void TouchPort(int, bool) override {}
    void SendPortlessWords(const PortlessMessage&) override {}
  } silent;
  for (const auto& s : settings)
    lv2.TakePortValue(PortOfWord(s.word), static_cast<float>(PortValueOfWord(s.word, s.value)));
  lv2.TakePortlessWords({portless, 0, 1});
  lv2.RunMessages(silent);

  LinkedInstance linked;
  for (const auto& s : settings) linked.instance.SetWord(s.word, s.value);
  linked.instance.TakePortlessWords(portless);
  std::unique_ptr<EmbeddedEditor> e = Open(linked.link);
  ASSERT_NE(e, nullptr);
  Run(*e, 30);
  const platform::SoftBitmap expected = lv2.Picture();
  ASSERT_EQ(e->Picture().rgb, expected.rgb);

  // The server draws what the editor's connection sent in its own time.
  platform::SoftBitmap shown;
  const auto end = Clock::now() + std::chrono::seconds(2);
  do {
    shown = Shot(e->Window());
  } while (shown.rgb != expected.rgb && Clock::now() < end);
  EXPECT_TRUE(shown.rgb == expected.rgb) << "the X window does not show the editor's picture";
}

}  // namespace
}  // namespace kv
