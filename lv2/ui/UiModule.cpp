#include "lv2/ui/UiModule.h"

#include <cmath>
#include <cstdlib>
#include <random>

#include "editor/Layout.h"
#include "instance/ModuleFolder.h"
#include "lv2/PortMapping.h"
#include "params/ParamTable.h"
#include "x11editor/DesktopPaths.h"
#include "x11editor/UserPresets.h"

namespace kv {

namespace {

constexpr char kHostClass[] = "KV_LV2_UI_HOST";
// The editor's one assignment.
constexpr int kSlot = 0;

// A meter port's dBFS as the 24-bit peak magnitude the module measures:
// 0 dBFS is full scale and lights the clip mark.
int32_t MagnitudeOfDb(float db) {
  if (!(db > kMeterFloorDb)) return 0;
  const double m = std::round(8388607.0 * std::pow(10.0, db / 20.0));
  return m >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(m);
}

bool HasWord(const PortInfo& port) { return port.role == PortRole::Word || port.role == PortRole::Enabled; }

// A control's face greyed: every colour to its grey, halfway to the face's
// mean grey, so its mark fades into the button.
void DrawInactive(platform::SoftBitmap& picture, const LayoutRect& r) {
  auto grey = [](platform::Color c) { return (platform::RedOf(c) + platform::GreenOf(c) + platform::BlueOf(c)) / 3; };
  int sum = 0;
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) sum += grey(picture.Pixel(x, y));
  const int mean = sum / (r.Width() * r.Height());
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) {
      const int g = (grey(picture.Pixel(x, y)) + mean) / 2;
      picture.SetPixel(x, y, platform::Rgb(g, g, g));
    }
}

}  // namespace

UiModule::UiModule(uint32_t sampleRate) : sampleRate_(sampleRate) {
  // The editor sits in the host's window: a press on no control moves nothing.
  desktop_.KeepWindowsInPlace(true);
  platform::WindowClass host;
  host.name = kHostClass;
  host.procedure = &HostWindowProcedure;
  desktop_.RegisterWindowClass(host);
  platform::WindowDescription d;
  d.className = kHostClass;
  d.styles = platform::kWindowPopup;
  d.width = d.height = 1;
  d.data = this;
  hostWindow_ = desktop_.CreatePopupWindow(d);
  hostFont_ = desktop_.CreateHostFont();
  // The plug-in's own start: every word at its default, on no track (the
  // editor's label for it is "- - -").
  Assignment& a = assignment_[kSlot];
  for (int w = 0; w < kParamCount; ++w) {
    a.live.Set(w, Info(w).defaultValue);
    a.stored.Set(w, Info(w).defaultValue);
  }
  a.memoryA.CopyMemoryWordsFrom(a.stored);
  a.memoryB.CopyMemoryWordsFrom(a.stored);
  // Apart from every other editor, in this process or another.
  while (id_ == 0) id_ = std::random_device{}();
}

UiModule::~UiModule() {
  if (!open_) return;
  // The drag thread ends before what it draws with goes.
  editor_.Shutdown();
  supplies_.Delete(desktop_);
}

const char* UiModule::PresetFolder() {
  const std::string user = UserPresetFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  const std::string factory = UnixPath(dataFolder_);
  presetFolder_ = !user.empty() && PrepareUserPresetFolder(user, factory) ? DesktopPath(user) : dataFolder_;
  return presetFolder_.c_str();
}

std::intptr_t UiModule::HostWindowProcedure(void*, platform::WindowHandle, uint32_t, std::uintptr_t, std::intptr_t) {
  return 0;
}

bool UiModule::Open() {
  if (hostWindow_ == 0) return false;
  FindModuleFolders(desktop_, moduleFolder_, dataFolder_);
  supplies_.Create(desktop_);
  editor_.StartUp(supplies_.workBlock);
  open_ = true;
  assignment_[kSlot].activeFlag = 1;
  editor_.Apply(kSlot, -1);
  editor_.editor.ShowEditor(kSlot, 0);
  for (int p = 0; p < kParamCount; ++p) portWords_[p] = Shown().live.Get(p);
  knownWords_ = ShownPortlessWords();
  desktop_.DispatchPendingMessages();
  return EditorWindow() != 0;
}

void UiModule::TakePortValue(int port, float value) {
  if (port < 0 || port >= kPortCount || !open_) return;
  const PortInfo& info = PortAt(port);
  if (info.role == PortRole::Meter) {
    meterDb_[info.channel] = value;
    meterNew_ = true;
    return;
  }
  if (!HasWord(info)) return;
  const std::optional<int32_t> v = WordOfPortValue(info.word, value);
  if (!v) return;
  // An echo of a write, the latest or (late) an older one, or the value the
  // port had already: no change by the host. An editor change not yet
  // written (the drag thread's) stands.
  if (echoes_.TakeEcho(info.word, *v, PortEchoes::Clock::now()) || *v == portWords_[info.word]) return;
  portWords_[info.word] = *v;
  if (Shown().live.Get(info.word) != *v) SetWord(info.word, *v);
}

// Kept with the settings, applied and redrawn with its response; the
// high-quality word changes every band, and the whole editor repaints.
void UiModule::SetWord(int p, int32_t v) {
  Assignment& a = assignment_[kSlot];
  a.stored.Set(p, v);
  a.live.Set(p, v);
  editor_.Apply(kSlot, p);
  if (p == hq) {
    editor_.editor.ShowEditor(kSlot, 0);
    return;
  }
  editor_.DrawWord(kSlot, p, v);
  editor_.RedrawResponseOfWord(kSlot, p);
}

bool UiModule::RunMessages(UiHost& host) {
  if (!open_) return false;
  desktop_.DispatchPendingMessages();
  const bool closed = EditorWindow() == 0;
  if (closed) {
    editor_.editor.ShowEditor(kSlot, 0);
    desktop_.DispatchPendingMessages();
  }
  DrawMeters();
  const int held = HeldPort();
  const int released = held != touchedPort_ ? touchedPort_ : -1;
  if (held != touchedPort_ && held >= 0) host.TouchPort(held, true);
  WriteChangedPorts(host);
  if (released >= 0) host.TouchPort(released, false);
  touchedPort_ = held;
  if (const PortlessWords shown = ShownPortlessWords(); shown != knownWords_) {
    knownWords_ = shown;
    host.SendPortlessWords({shown, id_, ++serial_});
  }
  return closed && closeEnabled_;
}

platform::SoftBitmap UiModule::Picture() const {
  platform::SoftBitmap picture = desktop_.WindowPixels(EditorWindow());
  if (!closeEnabled_ && picture.width == kEditorWidth && picture.height == kEditorHeight)
    DrawInactive(picture, LayoutOf(Control::CloseButton));
  return picture;
}

void UiModule::EndTouch(UiHost& host) {
  if (touchedPort_ >= 0) host.TouchPort(touchedPort_, false);
  touchedPort_ = -1;
}

// The port of the word a held drag edits, or -1.
int UiModule::HeldPort() const { return heldWord_ >= 0 ? PortOfWord(heldWord_) : -1; }

PortlessWords UiModule::ShownPortlessWords() const {
  const Assignment& a = Shown();
  PortlessWords w;
  w.abSelect = a.live.Get(abSelect);
  w.graphRange = a.live.Get(graphRange);
  const ParamBlock& held = w.abSelect != 0 ? a.memoryA : a.memoryB;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) w.heldMemory[p] = held.Get(p);
  return w;
}

void UiModule::TakePortlessWords(const PortlessMessage& m) {
  if (!open_ || !InRange(m.words)) return;
  // Its own message, overtaken by a later one it sent.
  if (m.sender == id_ && m.serial != serial_) return;
  knownWords_ = m.words;
  if (m.words != ShownPortlessWords()) ShowPortlessWords(m.words);
}

// As restored settings set them: kept with the settings and the whole editor
// repainted, the graph at its range.
void UiModule::ShowPortlessWords(const PortlessWords& w) {
  Assignment& a = assignment_[kSlot];
  a.live.Set(abSelect, w.abSelect);
  a.stored.Set(abSelect, w.abSelect);
  ParamBlock& held = w.abSelect != 0 ? a.memoryA : a.memoryB;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) held.Set(p, w.heldMemory[p]);
  a.live.Set(graphRange, w.graphRange);
  a.stored.Set(graphRange, w.graphRange);
  editor_.Apply(kSlot, graphRange);
  editor_.ComputeResponse(kSlot, -1);
  editor_.editor.ShowEditor(kSlot, 0);
}

void UiModule::DrawMeters() {
  Assignment& a = assignment_[kSlot];
  const bool bypassed = a.live.Get(bypass) != 0;
  // As the DLL clears the meters of an assignment bypassed while it plays.
  if (bypassed && !bypassShown_) editor_.RefreshMeterArea(kSlot);
  bypassShown_ = bypassed;
  if (!meterNew_ || bypassed) return;
  meterNew_ = false;
  const int32_t frame[2] = {MagnitudeOfDb(meterDb_[0]), MagnitudeOfDb(meterDb_[1])};
  if (++meterStamp_ == kUnwrittenStamp) meterStamp_ = 1;
  editor_.TakeMeterLevels(kSlot, frame, meterStamp_);
}

void UiModule::WriteChangedPorts(UiHost& host) {
  const Assignment& a = Shown();
  const PortEchoes::Clock::time_point now = PortEchoes::Clock::now();
  for (int k = 0; k < kPortCount; ++k) {
    const PortInfo& info = PortAt(k);
    if (!HasWord(info)) continue;
    const int32_t v = a.live.Get(info.word);
    if (v == portWords_[info.word]) continue;
    portWords_[info.word] = v;
    echoes_.Wrote(info.word, v, now);
    host.WritePort(k, static_cast<float>(PortValueOfWord(info.word, v)));
  }
}

}  // namespace kv
