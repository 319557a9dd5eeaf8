// The UI as a host loads it, on a virtual X server: the library from the
// bundle embedded in a parent window, fed port values, its picture against
// the soft rendering of the same state, and opened and closed again and
// again while the plug-in runs on an audio thread of its own.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/atom/util.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "editor/Layout.h"
#include "graph/BandMarkers.h"
#include "lv2/EditorLink.h"
#include "lv2/PluginInstance.h"
#include "lv2/PortMapping.h"
#include "lv2/PortTable.h"
#include "lv2/ui/UiModule.h"
#include "params/ParamTable.h"
#include "x11editor/X11Box.h"
#include "x11editor/X11FileList.h"

// Last: Xlib's macros would rename names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kv {
namespace {

// A host's URID map.
class UridMap {
 public:
  UridMap() : feature_{this, &UridMap::Map} {}
  LV2_URID_Map* Feature() { return &feature_; }
  LV2_URID Of(const char* uri) { return Map(this, uri); }

 private:
  static LV2_URID Map(LV2_URID_Map_Handle h, const char* uri) {
    auto* self = static_cast<UridMap*>(h);
    std::lock_guard<std::mutex> hold(self->lock_);
    for (size_t i = 0; i < self->uris_.size(); ++i)
      if (self->uris_[i] == uri) return static_cast<LV2_URID>(i + 1);
    self->uris_.emplace_back(uri);
    return static_cast<LV2_URID>(self->uris_.size());
  }
  std::mutex lock_;
  std::vector<std::string> uris_;
  LV2_URID_Map feature_;
};

using Atom = std::vector<uint8_t>;

// A plug-in running on its own thread, its control ports handed over
// through atomics and its atom messages through queues, as a host's ring
// buffers would.
class RunningPlugin {
 public:
  explicit RunningPlugin(UridMap& map)
      : link_(map.Feature()), sequence_(map.Of(LV2_ATOM__Sequence)), eventTransfer_(map.Of(LV2_ATOM__eventTransfer)) {
    for (int k = 0; k < kPortCount; ++k) {
      const PortInfo& p = PortAt(k);
      float v = 0.0f;
      if (p.role == PortRole::Word || p.role == PortRole::Enabled) v = static_cast<float>(PortValueOfWord(p.word, Info(p.word).defaultValue));
      ports_[k] = v;
      wanted_[k].store(v);
      if (p.role == PortRole::AudioIn) plugin_.ConnectPort(k, in_[p.channel]);
      else if (p.role == PortRole::AudioOut) plugin_.ConnectPort(k, out_[p.channel]);
      else if (p.role == PortRole::EditorIn) link_.ConnectInput(messagesIn_);
      else if (p.role == PortRole::EditorOut) link_.ConnectOutput(messagesOut_);
      else plugin_.ConnectPort(k, &ports_[k]);
    }
    for (int i = 0; i < kFrames; ++i) in_[0][i] = in_[1][i] = (i % 64 < 32) ? 0.5f : -0.5f;
    plugin_.Activate();
    thread_ = std::thread([this] {
      while (!stop_.load()) {
        for (int k = 0; k < kPortCount; ++k)
          if (IsInput(k)) ports_[k] = wanted_[k].load();
        TakeMessages();
        link_.Before(plugin_);
        plugin_.Run(kFrames);
        link_.After(plugin_);
        PassOnAnswers();
        for (int k = 0; k < kPortCount; ++k)
          if (!IsInput(k)) wanted_[k].store(ports_[k]);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~RunningPlugin() {
    stop_.store(true);
    thread_.join();
  }
  static bool IsInput(int k) {
    const PortRole r = PortAt(k).role;
    return r == PortRole::Word || r == PortRole::Enabled || r == PortRole::Dither;
  }
  float Value(int k) const { return wanted_[k].load(); }
  void Write(int k, float v) { wanted_[k].store(v); }
  int32_t Word(int p) const { return plugin_.Word(p); }
  PortlessWords Portless() const { return plugin_.PortlessWordsNow(); }
  // A UI's write: a control value or a message.
  void FromUi(uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    if (format == 0 && size == sizeof(float)) {
      float v;
      std::memcpy(&v, buffer, sizeof v);
      Write(static_cast<int>(port), v);
    } else if (format == eventTransfer_ && PortAt(static_cast<int>(port)).role == PortRole::EditorIn) {
      const auto* bytes = static_cast<const uint8_t*>(buffer);
      std::lock_guard<std::mutex> hold(lock_);
      toPlugin_.emplace_back(bytes, bytes + size);
    }
  }
  std::vector<Atom> Answers() {
    std::lock_guard<std::mutex> hold(lock_);
    return std::exchange(toUi_, {});
  }

 private:
  void TakeMessages() {
    std::lock_guard<std::mutex> hold(lock_);
    auto* in = reinterpret_cast<LV2_Atom_Sequence*>(messagesIn_);
    in->atom = {sizeof(LV2_Atom_Sequence_Body), sequence_};
    in->body = {0, 0};
    for (const Atom& m : toPlugin_) {
      if (sizeof(LV2_Atom) + in->atom.size + sizeof(int64_t) + m.size() > sizeof messagesIn_) break;
      auto* event = reinterpret_cast<LV2_Atom_Event*>(messagesIn_ + sizeof(LV2_Atom) + in->atom.size);
      event->time.frames = 0;
      std::memcpy(&event->body, m.data(), m.size());
      in->atom.size += static_cast<uint32_t>(lv2_atom_pad_size(sizeof(LV2_Atom_Event) + m.size() - sizeof(LV2_Atom)));
    }
    toPlugin_.clear();
    auto* out = reinterpret_cast<LV2_Atom_Sequence*>(messagesOut_);
    out->atom = {sizeof messagesOut_ - sizeof(LV2_Atom), sequence_};
  }
  void PassOnAnswers() {
    std::lock_guard<std::mutex> hold(lock_);
    const auto* out = reinterpret_cast<const LV2_Atom_Sequence*>(messagesOut_);
    LV2_ATOM_SEQUENCE_FOREACH(out, event) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(&event->body);
      toUi_.emplace_back(bytes, bytes + lv2_atom_total_size(&event->body));
    }
  }

  static constexpr int kFrames = 256;
  PluginInstance plugin_{48000};
  EditorLink link_;
  const LV2_URID sequence_, eventTransfer_;
  float in_[2][kFrames] = {}, out_[2][kFrames] = {};
  float ports_[kPortCount] = {};
  std::atomic<float> wanted_[kPortCount];
  alignas(8) uint8_t messagesIn_[kEditorBufferBytes] = {};
  alignas(8) uint8_t messagesOut_[kEditorBufferBytes] = {};
  std::mutex lock_;
  std::vector<Atom> toPlugin_, toUi_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The round's calls of a UI copy that nobody hears.
struct QuietHost final : UiHost {
  void WritePort(int, float) override {}
  void TouchPort(int, bool) override {}
  void SendPortlessWords(const PortlessMessage&) override {}
};

struct Library {
  void* so = dlopen(KV_LV2_BUNDLE "/karvelo-eq-ui.so", RTLD_NOW | RTLD_LOCAL);
  ~Library() {
    if (so != nullptr) dlclose(so);
  }
  const LV2UI_Descriptor* Descriptor() const {
    auto entry = reinterpret_cast<const LV2UI_Descriptor* (*)(uint32_t)>(dlsym(so, "lv2ui_descriptor"));
    return entry != nullptr ? entry(0) : nullptr;
  }
};

struct Resized {
  int width = 0, height = 0;
  static int Take(LV2UI_Feature_Handle h, int width, int height) {
    auto* r = static_cast<Resized*>(h);
    r->width = width;
    r->height = height;
    return 0;
  }
};

class UiInHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(library_.so, nullptr) << dlerror();
    descriptor_ = library_.Descriptor();
    ASSERT_NE(descriptor_, nullptr);
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "no X server";
    parent_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 700, 400, 0, 0, 0);
    XMapWindow(display_, parent_);
    XSync(display_, False);
  }
  void TearDown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  static void Write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    static_cast<RunningPlugin*>(controller)->FromUi(port, size, format, buffer);
  }
  // Gestures the UI reported: a port with + at the start, - at the end.
  static void Touch(LV2UI_Feature_Handle self, uint32_t port, bool grabbed) {
    const std::string symbol = PortAt(static_cast<int>(port)).symbol;
    static_cast<UiInHostTest*>(self)->touches.push_back((grabbed ? "+" : "-") + symbol);
  }

  LV2UI_Handle Open(RunningPlugin& plugin, Window& widget) {
    LV2_Feature parent{LV2_UI__parent, reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent_))};
    LV2UI_Resize resize{&resized_, &Resized::Take};
    LV2_Feature resizeFeature{LV2_UI__resize, &resize};
    LV2_Feature idle{LV2_UI__idleInterface, nullptr};
    LV2_Feature mapFeature{LV2_URID__map, map_.Feature()};
    LV2_Feature touchFeature{LV2_UI__touch, &touch_};
    const LV2_Feature* features[] = {&parent, &resizeFeature, &idle, &mapFeature, &touchFeature, nullptr};
    LV2UI_Widget w = nullptr;
    LV2UI_Handle ui = descriptor_->instantiate(descriptor_, "urn:karvelo:eq", KV_LV2_BUNDLE, &Write, &plugin, &w,
                                               features);
    widget = static_cast<Window>(reinterpret_cast<std::uintptr_t>(w));
    return ui;
  }

  // The host's round: port values and the plug-in's messages to the UI, then
  // its idle call.
  void Idle(LV2UI_Handle ui, RunningPlugin& plugin) {
    for (int k = 0; k < kPortCount; ++k) {
      const PortRole role = PortAt(k).role;
      if (role == PortRole::AudioIn || role == PortRole::AudioOut || role == PortRole::EditorIn ||
          role == PortRole::EditorOut)
        continue;
      const float v = plugin.Value(k);
      descriptor_->port_event(ui, static_cast<uint32_t>(k), sizeof v, 0, &v);
    }
    for (const Atom& message : plugin.Answers())
      descriptor_->port_event(ui, static_cast<uint32_t>(PortWithRole(PortRole::EditorOut)),
                              static_cast<uint32_t>(message.size()), map_.Of(LV2_ATOM__eventTransfer), message.data());
    auto* idle = static_cast<const LV2UI_Idle_Interface*>(descriptor_->extension_data(LV2_UI__idleInterface));
    EXPECT_EQ(idle->idle(ui), 0);
  }

  // The host's UI thread, idle every 10 ms until stopped. Menus and boxes
  // are modal: the thread waits in them inside an idle call.
  std::thread IdleUntil(const std::atomic<bool>& stop, LV2UI_Handle ui, RunningPlugin& plugin) {
    return std::thread([this, &stop, ui, &plugin] {
      while (!stop.load()) {
        Idle(ui, plugin);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  }

  // Eight host rounds, 10 ms apart.
  void Settle(LV2UI_Handle ui, RunningPlugin& plugin) {
    for (int i = 0; i < 8; ++i) {
      Idle(ui, plugin);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  Library library_;
  UridMap map_;
  std::vector<std::string> touches;
  LV2UI_Touch touch_{this, &UiInHostTest::Touch};  // a UI keeps its features
  const LV2UI_Descriptor* descriptor_ = nullptr;
  Display* display_ = nullptr;
  Window parent_ = 0;
  Resized resized_;
};

TEST_F(UiInHostTest, EmbedsAtItsSizeAndShowsWhatTheSoftDesktopDraws) {
  RunningPlugin plugin(map_);
  plugin.Write(PortOfWord(b4Mode), 1.0f);
  plugin.Write(PortOfWord(b4Gain), 6.0f);
  plugin.Write(PortOfWord(bypass), 1.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Window widget = 0;
  LV2UI_Handle ui = Open(plugin, widget);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(resized_.width, 642);
  EXPECT_EQ(resized_.height, 370);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  ASSERT_TRUE(XQueryTree(display_, widget, &root, &parent, &children, &count));
  if (children != nullptr) XFree(children);
  EXPECT_EQ(parent, parent_);
  for (int i = 0; i < 10; ++i) {
    Idle(ui, plugin);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The same state drawn by a copy of the module alone; the meters move, so
  // their area is left out.
  UiModule soft(48000);
  ASSERT_TRUE(soft.Open());
  QuietHost quiet;
  for (int k = 0; k < kPortCount; ++k)
    if (PortAt(k).role != PortRole::Meter) soft.TakePortValue(k, plugin.Value(k));
  soft.RunMessages(quiet);
  const platform::SoftBitmap expected = soft.Desktop().WindowPixels(soft.EditorWindow());
  XImage* shot = XGetImage(display_, widget, 0, 0, 642, 370, AllPlanes, ZPixmap);
  ASSERT_NE(shot, nullptr);
  int differing = 0;
  for (int y = 0; y < 370; ++y)
    for (int x = 0; x < 642; ++x) {
      if (x >= 612 && y >= 225) continue;  // meters
      const unsigned long p = XGetPixel(shot, x, y);
      const platform::Color c = expected.Pixel(x, y);
      const unsigned long want = static_cast<unsigned long>(platform::RedOf(c)) << 16 |
                                 static_cast<unsigned long>(platform::GreenOf(c)) << 8 | platform::BlueOf(c);
      if ((p & 0xFFFFFF) != want) ++differing;
    }
  XDestroyImage(shot);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(plugin.Word(b4Gain), *TextToValue(b4Gain, "6.00")) << "the UI wrote nothing back";
  descriptor_->cleanup(ui);
}

// xdotool moves the real pointer over the window; the UI's input thread
// takes the events while the host is busy, its next idle call handles them.
void Xdotool(Window window, const std::string& actions) {
  std::string command;
  std::string word;
  const std::string id = std::to_string(window);
  for (size_t i = 0; i <= actions.size(); ++i) {
    if (i < actions.size() && actions[i] != ';') {
      word += actions[i];
      continue;
    }
    const bool move = word.rfind("mousemove ", 0) == 0;
    command += " " + (move ? "mousemove --window " + id + word.substr(9) : word);
    word.clear();
  }
  ASSERT_EQ(std::system(("xdotool" + command).c_str()), 0) << command;
}

TEST_F(UiInHostTest, GesturesOfRealPointerEventsReachThePlugin) {
  RunningPlugin plugin(map_);
  Window widget = 0;
  LV2UI_Handle ui = Open(plugin, widget);
  ASSERT_NE(ui, nullptr);
  auto settle = [&] { Settle(ui, plugin); };
  settle();
  // B2's band button, two wheel notches on its gain, then its marker dragged
  // up 20 rows (gain) in the graph.
  Xdotool(widget, "mousemove 140 220;click 1");
  settle();
  EXPECT_EQ(plugin.Word(b2Mode), 1);
  Xdotool(widget, "mousemove 140 247;click 4;click 4");
  settle();
  EXPECT_EQ(ValueToText(b2Gain, plugin.Word(b2Gain)), "0.50");
  UiModule soft(48000);
  ASSERT_TRUE(soft.Open());
  soft.TakePortValue(PortOfWord(b2Mode), 1.0f);
  soft.TakePortValue(PortOfWord(b2Gain), 0.5f);
  const MarkerPlace marker = BandMarker(soft.Shown().derived, 2);
  const int x = marker.x, y = marker.y;
  Xdotool(widget, "mousemove " + std::to_string(x) + " " + std::to_string(y) + ";mousedown 1;mousemove " +
                      std::to_string(x) + " " + std::to_string(y - 10) + ";mousemove " + std::to_string(x) + " " +
                      std::to_string(y - 20) + ";mouseup 1");
  settle();
  EXPECT_GT(plugin.Word(b2Gain), *TextToValue(b2Gain, "0.50")) << "the marker raised the gain";
  EXPECT_EQ(plugin.Word(b2Freq), Info(b2Freq).defaultValue) << "a vertical drag keeps the frequency";

  // A held press in B4 Freq's right half: the editor puts the pointer on the
  // field's right edge and confines it there (a grab), the drag thread
  // lowers the value while it is held below the middle.
  Xdotool(widget, "mousemove 280 290;mousedown 1");
  for (int i = 0; i < 4; ++i) settle();
  Xdotool(widget, "mousemove 100 298");
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, atX = 0, atY = 0;
  unsigned int mask = 0;
  XQueryPointer(display_, widget, &root, &child, &rootX, &rootY, &atX, &atY, &mask);
  EXPECT_EQ(atX, 309) << "the pointer stays in the field's right column";
  EXPECT_EQ(atY, 298);
  for (int i = 0; i < 6; ++i) settle();
  Xdotool(widget, "mouseup 1");
  settle();
  EXPECT_LT(plugin.Word(b4Freq), Info(b4Freq).defaultValue);
  // The host heard the held drags as touches.
  for (const char* touch : {"+b4Freq", "-b4Freq"})
    EXPECT_NE(std::find(touches.begin(), touches.end(), touch), touches.end()) << touch;
  Xdotool(widget, "mousemove 100 100");
  XQueryPointer(display_, widget, &root, &child, &rootX, &rootY, &atX, &atY, &mask);
  EXPECT_EQ(atX, 100) << "free again after the release";
  descriptor_->cleanup(ui);
}

// A top-level window of the screen that the test did not make: the prompt
// that opened, waited for up to two seconds. 0 when none came. Windows may
// go while they are looked at: X's errors about them are ignored.
// Whether `done` comes true within a few seconds: sanitizer builds on a
// loaded machine take their time, and a passing test stops waiting at once.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

Window AwaitPrompt(Display* display, const std::function<bool(Window)>& fits) {
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  for (int i = 0; i < 500; ++i) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
      for (unsigned int k = 0; k < count && found == 0; ++k) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[k], &a) && a.map_state == IsViewable && fits(children[k]))
          found = children[k];
      }
      if (children != nullptr) XFree(children);
    }
    if (found != 0) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

// Whether another client holds the pointer: our own grab fails then.
bool PointerHeldElsewhere(Display* display) {
  const int result = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                                  GrabModeAsync, None, None, CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(display, CurrentTime);
  XSync(display, False);
  return result == AlreadyGrabbed;
}

// A menu shown and holding the pointer, as it does before a user could
// reach it.
Window AwaitMenu(Display* display) {
  const Window menu = AwaitPrompt(display, [&](Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(display, w, &a) && a.override_redirect;
  });
  Eventually([&] { return PointerHeldElsewhere(display); });
  return menu;
}

bool Shows(Display* display, Window window) {
  XWindowAttributes a;
  return XGetWindowAttributes(display, window, &a) != 0 && a.map_state == IsViewable;
}

// Where the soft desktop puts a menu's items: the menu of a press at a
// point, its item `pick` chosen (none when empty); and how the soft desktop
// draws a box of the module's own, answered with a press.
struct SeenMenu : platform::SoftPlatform::Answerer {
  explicit SeenMenu(platform::SoftPlatform& desktop, std::string pick = "") : desktop(desktop), pick(std::move(pick)) {}
  platform::SoftPlatform& desktop;
  std::string pick;
  platform::SoftPlatform::ShownMenu menu;
  platform::SoftBitmap box;
  platform::Point boxCorner;  // its client area's, on the soft screen
  uint32_t ChooseMenuItem(const platform::SoftPlatform::ShownMenu& m, platform::WindowHandle) override {
    menu = m;
    for (const platform::SoftPlatform::MenuItem& item : m.items)
      if (!item.separator && item.text == pick) return item.command;
    return 0;
  }
  bool ChooseFile(const platform::SoftPlatform::ShownDialog&, std::string&) override { return false; }
  void ShowBox(const platform::SoftPlatform::Box&) override {}
  void OpenDocument(const std::string&) override {}
  uint32_t AwaitPress(platform::WindowHandle w) override {
    box = desktop.WindowPixels(w);
    boxCorner = desktop.ClientToScreen(w, {0, 0});
    return platform::kMsgLeftButtonDown;
  }
  // The middle of the item named `text`.
  platform::Point Item(const std::string& text) const {
    for (size_t i = 0; i < menu.items.size(); ++i)
      if (menu.items[i].text == text)
        return {(menu.itemRects[i].left + menu.itemRects[i].right) / 2,
                (menu.itemRects[i].top + menu.itemRects[i].bottom) / 2};
    ADD_FAILURE() << "no item " << text;
    return {};
  }
};

// A click of the soft desktop's user on the editor, played until the
// answerer has seen what `seen` says.
void SoftClick(UiModule& soft, platform::Point at, const std::function<bool()>& seen) {
  QuietHost quiet;
  using Kind = platform::SoftPlatform::InputKind;
  for (const Kind kind : {Kind::Move, Kind::ButtonDown, Kind::ButtonUp}) {
    platform::SoftPlatform::Input input;
    input.kind = kind;
    input.point = at;
    input.relativeTo = soft.EditorWindow();
    soft.Desktop().QueueInput(input);
  }
  Eventually([&] {
    soft.RunMessages(quiet);
    return seen();
  });
}

// The picture an X window shows, as the soft desktop's colours.
platform::SoftBitmap Shot(Display* display, Window window, int width, int height) {
  platform::SoftBitmap picture(width, height, 0);
  XImage* shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                           AllPlanes, ZPixmap);
  if (shot == nullptr) return platform::SoftBitmap();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(shot, x, y);
      picture.SetPixel(x, y, platform::Rgb(static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                                           static_cast<int>(p & 0xFF)));
    }
  XDestroyImage(shot);
  return picture;
}

TEST_F(UiInHostTest, AClickOpensAValueListInAWindowOfItsOwnAndAClickOnAnEntryChoosesIt) {
  // B2 Freq's list; the entry "3k6" where the soft desktop draws it.
  UiModule soft(48000);
  ASSERT_TRUE(soft.Open());
  SeenMenu seen(soft.Desktop());
  soft.Desktop().SetAnswerer(&seen);
  SoftClick(soft, {100, 290}, [&] { return !seen.menu.items.empty(); });
  soft.Desktop().SetAnswerer(nullptr);
  const platform::Point entry = seen.Item("3k6");

  RunningPlugin plugin(map_);
  Window widget = 0;
  LV2UI_Handle ui = Open(plugin, widget);
  ASSERT_NE(ui, nullptr);
  std::atomic<bool> stop{false};
  std::thread host = IdleUntil(stop, ui, plugin);
  auto awaitMenu = [&] { return AwaitMenu(display_); };
  Xdotool(widget, "mousemove 100 290;click 1");
  const Window menu = awaitMenu();
  EXPECT_NE(menu, 0u) << "no menu window";
  if (menu != 0) Xdotool(menu, "mousemove " + std::to_string(entry.x) + " " + std::to_string(entry.y) + ";click 1");
  Eventually([&] { return ValueToText(b2Freq, plugin.Word(b2Freq)) == "3k6"; });
  EXPECT_EQ(ValueToText(b2Freq, plugin.Word(b2Freq)), "3k6");
  // A press outside the next list closes it with no choice.
  Xdotool(widget, "mousemove 100 290;click 1");
  const Window next = awaitMenu();
  EXPECT_NE(next, 0u) << "no second menu window";
  Xdotool(widget, "mousemove 600 20;click 1");
  Eventually([&] { return !Shows(display_, next); });
  EXPECT_FALSE(Shows(display_, next)) << "the press outside closed the list";
  // Whatever went wrong, no menu is left for the host's thread to wait in.
  Xdotool(widget, "key Escape");
  stop.store(true);
  host.join();
  EXPECT_EQ(ValueToText(b2Freq, plugin.Word(b2Freq)), "3k6");
  descriptor_->cleanup(ui);
}

Window Named(Display* display, const std::string& title) {
  return AwaitPrompt(display, [&](Window w) {
    char* name = nullptr;
    const bool fits = XFetchName(display, w, &name) && name != nullptr && title == name;
    if (name != nullptr) XFree(name);
    return fits;
  });
}

// Options > About: the box shows over the editor's corner as the soft
// desktop draws it, holding the pointer; a press on it (over the graph)
// closes it and reaches nothing else.
TEST_F(UiInHostTest, AboutShowsItsBoxUntilAPressThatDoesNothingElse) {
  UiModule soft(48000);
  ASSERT_TRUE(soft.Open());
  SeenMenu seen(soft.Desktop(), "About");
  soft.Desktop().SetAnswerer(&seen);
  SoftClick(soft, {597, 146}, [&] { return seen.box.width > 0; });
  soft.Desktop().SetAnswerer(nullptr);
  ASSERT_GT(seen.box.width, 0) << "the soft About box waited for no press";
  const platform::Point item = seen.Item("About");
  const platform::Point corner = soft.Desktop().ClientToScreen(soft.EditorWindow(), {0, 0});

  RunningPlugin plugin(map_);
  const int32_t range = plugin.Portless().graphRange;
  Window widget = 0;
  LV2UI_Handle ui = Open(plugin, widget);
  ASSERT_NE(ui, nullptr);
  std::atomic<bool> stop{false};
  std::thread host = IdleUntil(stop, ui, plugin);
  Xdotool(widget, "mousemove 597 146;click 1");
  const Window menu = AwaitMenu(display_);
  EXPECT_NE(menu, 0u) << "no Options menu";
  if (menu != 0) Xdotool(menu, "mousemove " + std::to_string(item.x) + " " + std::to_string(item.y) + ";click 1");
  const Window about = Named(display_, "About");
  EXPECT_NE(about, 0u) << "no About box";
  if (about != 0) {
    Eventually([&] { return PointerHeldElsewhere(display_); });
    EXPECT_TRUE(PointerHeldElsewhere(display_)) << "the box holds the pointer";
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, about, widget, 0, 0, &x, &y, &child);
    EXPECT_EQ(x, seen.boxCorner.x - corner.x) << "where the soft box's client area lies over the editor";
    EXPECT_EQ(y, seen.boxCorner.y - corner.y);
    const platform::SoftBitmap shown = Shot(display_, about, seen.box.width, seen.box.height);
    int differing = 0;
    for (int py = 0; py < seen.box.height; ++py)
      for (int px = 0; px < seen.box.width; ++px) differing += shown.Pixel(px, py) != seen.box.Pixel(px, py);
    EXPECT_EQ(differing, 0) << "the X box shows the soft box's picture";
    Xdotool(about, "mousemove 150 100;click 1");
    Eventually([&] { return !Shows(display_, about); });
    EXPECT_FALSE(Shows(display_, about)) << "the press closed the box";
  }
  for (int i = 0; i < 10; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Xdotool(widget, "key Escape");
  stop.store(true);
  host.join();
  Settle(ui, plugin);
  EXPECT_EQ(plugin.Portless().graphRange, range) << "the press that closed the box did not reach the graph";
  descriptor_->cleanup(ui);
}

TEST_F(UiInHostTest, ABoxIsAnsweredWithOK) {
  std::atomic<bool> answered{false};
  std::thread box([&] {
    AnswerBoxInX("WARNING!", "The file cannot be read.", 300, 200);
    answered.store(true);
  });
  const Window shown = Named(display_, "WARNING!");
  platform::Rect ok;
  BoxPicture("The file cannot be read.", ok);
  if (shown != 0)
    Xdotool(shown, "mousemove " + std::to_string((ok.left + ok.right) / 2) + " " +
                       std::to_string((ok.top + ok.bottom) / 2) + ";click 1");
  Eventually([&] { return answered.load(); });
  EXPECT_NE(shown, 0u) << "no box window";
  EXPECT_TRUE(answered.load()) << "OK did not answer the box";
  if (!answered.load()) Xdotool(shown, "key Escape");
  box.join();
}

// Our own file list on a thread of its own, answered by xdotool's actions
// on its window (Escape after them if they did not answer it).
struct FileListAnswer {
  bool shown = false, chosen = false;
  std::string path;
};

FileListAnswer AnswerFileList(Display* display, const std::string& folder, bool save, const std::string& actions) {
  const char* title = save ? "Save Presets" : "Load Presets";
  FileListAnswer answer;
  std::atomic<bool> answered{false};
  std::thread dialog([&] {
    answer.chosen = ChooseFileInX(title, folder, {"*.kvq"}, save, 300, 300, answer.path);
    answered.store(true);
  });
  const Window shown = Named(display, title);
  answer.shown = shown != 0;
  if (shown != 0) Xdotool(shown, actions);
  Eventually([&] { return answered.load(); });
  if (!answered.load()) Xdotool(shown, "key Escape");
  dialog.join();
  return answer;
}

std::string FreshFolder(const std::string& name, const std::vector<std::string>& files) {
  const std::string root = ::testing::TempDir() + name;
  EXPECT_EQ(std::system(("rm -rf " + root + " && mkdir -p " + root).c_str()), 0);
  for (const std::string& f : files) {
    const std::string path = root + "/" + f;
    if (path.back() == '/') EXPECT_EQ(mkdir(path.c_str(), 0755), 0) << path;
    else if (FILE* file = std::fopen(path.c_str(), "w")) std::fclose(file);
  }
  return root;
}

// The keys go to the list once the pointer is over it and the list has the keyboard.
constexpr char kOverTheList[] = "mousemove 200 100;sleep 0.2;";

TEST_F(UiInHostTest, OurOwnFileListOpensAFolderAndChoosesAFileInItWithClicks) {
  const std::string root = FreshFolder("file_list_in_x", {"presets/", "presets/warm.kvq"});
  // Rows of 18 pixels from 30: "..", then the folder; in it "..", then the file.
  const FileListAnswer a = AnswerFileList(display_, root, false, "mousemove 60 57;click 1;sleep 0.1;mousemove 60 57;click 1");
  EXPECT_TRUE(a.shown);
  EXPECT_TRUE(a.chosen);
  EXPECT_EQ(a.path, root + "/presets/warm.kvq");
}

TEST_F(UiInHostTest, OurOwnFileListGoesIntoFoldersAndChoosesAFileWithTheKeys) {
  const std::string root = FreshFolder("file_list_keys_in_x", {"a/", "presets/", "presets/cold.kvq", "presets/warm.kvq"});
  // Into "a" and back up to it, down to "presets", in, to its last file.
  const FileListAnswer a =
      AnswerFileList(display_, root, false, std::string(kOverTheList) + "key Return BackSpace Down Return End Return");
  EXPECT_TRUE(a.shown);
  EXPECT_TRUE(a.chosen);
  EXPECT_EQ(a.path, root + "/presets/warm.kvq");
  EXPECT_FALSE(AnswerFileList(display_, root, false, std::string(kOverTheList) + "key Escape").chosen);
}

TEST_F(UiInHostTest, OurOwnFileListChoosesANameByItsBytesWhateverTheyAre) {
  const std::string utf8 = "caf\xC3\xA9.kvq", notUtf8 = "r\xFF\xFE.kvq";
  const std::string root = FreshFolder("file_list_names_in_x", {utf8, notUtf8});
  const struct {
    const char* keys;
    std::string name;
  } cases[] = {{"key Return", utf8}, {"key End Return", notUtf8}};
  for (const auto& c : cases) {
    const FileListAnswer a = AnswerFileList(display_, root, false, kOverTheList + std::string(c.keys));
    EXPECT_TRUE(a.chosen) << c.keys;
    EXPECT_EQ(a.path, root + "/" + c.name) << c.keys;
  }
}

// Gives each key symbol a key code of its own that no key uses. Otherwise
// xdotool binds a symbol missing from the keyboard map to a spare code just
// before sending it and rebinds it for the next one, and a client that looks
// the code up a moment later reads the next symbol.
void BindKeySymbols(Display* display, std::initializer_list<const char*> names) {
  int first = 0, last = 0, perCode = 0;
  XDisplayKeycodes(display, &first, &last);
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perCode);
  auto unused = [&](int code) {
    for (int k = 0; k < perCode; ++k)
      if (map[(code - first) * perCode + k] != NoSymbol) return false;
    return true;
  };
  int code = last;
  for (const char* name : names) {
    KeySym sym = XStringToKeysym(name);
    if (XKeysymToKeycode(display, sym) != 0) continue;
    while (code >= first && !unused(code)) --code;
    ASSERT_GE(code, first) << "no key code left for " << name;
    XChangeKeyboardMapping(display, code--, 1, &sym, 1);
  }
  XFree(map);
  XSync(display, False);
}

TEST_F(UiInHostTest, OurOwnFileListSavesUnderATypedNameOfAnyScript) {
  const std::string root = FreshFolder("file_list_typing_in_x", {});
  BindKeySymbols(display_, {"odiaeresis", "ssharp", "Greek_omega", "EuroSign"});
  // Keys by their symbols' names (whatever the test's locale): "Größe ω€",
  // then the last character taken back whole, all three of its bytes.
  const FileListAnswer a = AnswerFileList(
      display_, root, true,
      std::string(kOverTheList) + "key G r odiaeresis ssharp e space Greek_omega EuroSign BackSpace Return");
  EXPECT_TRUE(a.chosen);
  EXPECT_EQ(a.path, root + "/Gr\xC3\xB6\xC3\x9F" "e \xCF\x89");
}

// The memory not in use and the graph range have no port: they reach the
// plug-in as messages and come back to the next editor that opens.
TEST_F(UiInHostTest, TheMemoryNotInUseAndTheGraphRangeOutliveTheEditor) {
  RunningPlugin plugin(map_);
  plugin.Write(PortOfWord(b2Mode), 1.0f);
  plugin.Write(PortOfWord(b2Gain), 3.0f);
  const LayoutRect& graph = LayoutOf(Control::CurveRect);
  const std::string graphClick =
      "mousemove " + std::to_string(graph.left + 20) + " " + std::to_string(graph.top + 10) + ";click 1";
  auto session = [&](const std::function<void(Window)>& gestures) {
    Window widget = 0;
    LV2UI_Handle ui = Open(plugin, widget);
    ASSERT_NE(ui, nullptr);
    Settle(ui, plugin);
    gestures(widget);
    Settle(ui, plugin);
    descriptor_->cleanup(ui);
  };
  // A/B to memory B (defaults), the graph to +-12 dB.
  session([&](Window w) { Xdotool(w, "mousemove 617 41;click 1;" + graphClick); });
  EXPECT_EQ(plugin.Word(b2Gain), Info(b2Gain).defaultValue);
  const PortlessWords kept = plugin.Portless();
  EXPECT_EQ(kept.abSelect, 1);
  EXPECT_EQ(kept.graphRange, 1);
  EXPECT_EQ(ValueToText(b2Gain, kept.heldMemory[b2Gain]), "3.00");
  // A new editor knows both: the graph goes on to +-24 dB, A/B brings memory
  // A back (and its range), memory B keeps the +-24 dB.
  session([&](Window w) { Xdotool(w, graphClick + ";mousemove 617 41;click 1"); });
  EXPECT_EQ(plugin.Portless().abSelect, 0);
  EXPECT_EQ(plugin.Portless().heldMemory[graphRange], 2);
  EXPECT_EQ(plugin.Portless().graphRange, 0);
  EXPECT_EQ(ValueToText(b2Gain, plugin.Word(b2Gain)), "3.00");
  EXPECT_EQ(plugin.Word(b2Mode), 1);
}

// In the host's window the Close button asks the host to close the UI:
// idle answers non-zero and the editor hides. A host that calls idle again
// keeps its UIs open: the editor shows again with its Close button drawn
// inactive, and a press on it asks nothing more.
TEST_F(UiInHostTest, TheCloseButtonInTheHostsWindowAsksTheHostToClose) {
  RunningPlugin plugin(map_);
  Window widget = 0;
  LV2UI_Handle ui = Open(plugin, widget);
  ASSERT_NE(ui, nullptr);
  Settle(ui, plugin);
  auto* idle = static_cast<const LV2UI_Idle_Interface*>(descriptor_->extension_data(LV2_UI__idleInterface));
  Xdotool(widget, "mousemove 618 13;click 1");
  int answer = 0;
  Eventually([&] { return (answer = idle->idle(ui)) != 0; });
  EXPECT_NE(answer, 0) << "idle tells the host that the UI closed";
  EXPECT_TRUE(Eventually([&] { return !Shows(display_, widget); })) << "the editor hides";

  Settle(ui, plugin);
  EXPECT_TRUE(Eventually([&] { return Shows(display_, widget); })) << "called again, the editor shows again";
  UiModule soft(48000);
  ASSERT_TRUE(soft.Open());
  soft.DisableClose();
  const platform::SoftBitmap inactive = soft.Picture();
  const LayoutRect& close = LayoutOf(Control::CloseButton);
  Settle(ui, plugin);
  const platform::SoftBitmap shown = Shot(display_, widget, 642, 370);
  int differing = 0;
  for (int y = close.top; y <= close.bottom; ++y)
    for (int x = close.left; x <= close.right; ++x) differing += shown.Pixel(x, y) != inactive.Pixel(x, y);
  EXPECT_EQ(differing, 0) << "the Close button is drawn inactive";
  Xdotool(widget, "mousemove 618 13;click 1");
  Settle(ui, plugin);  // every idle call answers 0
  EXPECT_TRUE(Shows(display_, widget));
  descriptor_->cleanup(ui);
}

TEST_F(UiInHostTest, ClosesAndOpensAgainWhileThePluginRuns) {
  RunningPlugin plugin(map_);
  for (int round = 0; round < 4; ++round) {
    Window widget = 0;
    LV2UI_Handle ui = Open(plugin, widget);
    ASSERT_NE(ui, nullptr) << "round " << round;
    for (int i = 0; i < 5; ++i) {
      Idle(ui, plugin);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    descriptor_->cleanup(ui);
    XSync(display_, False);
    XWindowAttributes attributes;
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    EXPECT_EQ(XGetWindowAttributes(display_, widget, &attributes), 0) << "the window is gone";
    XSetErrorHandler(nullptr);
  }
}

}  // namespace
}  // namespace kv
