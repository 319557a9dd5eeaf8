#include "lv2/ui/UiModule.h"

#include <cmath>
#include <cstdlib>
#include <random>

#include "editor/Layout.h"
#include "lv2/PortMapping.h"
#include "lv2/ui/DesktopPaths.h"
#include "lv2/ui/UserPresets.h"
#include "params/ParamTable.h"

namespace kv {

namespace {

constexpr char kHostClass[] = "KV_LV2_UI_HOST";
// No track: the editor's label for it is "- - -".
constexpr int32_t kHostChannel = -1;
constexpr int32_t kHostTag = 4;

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

UiModule::UiModule(uint32_t sampleRate) {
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
  record_.hostWindow = static_cast<uint32_t>(hostWindow_);
  record_.hostFont = static_cast<uint32_t>(desktop_.CreateHostFont());
  record_.sampleRate = sampleRate;
  // Apart from every other editor, in this process or another.
  while (id_ == 0) id_ = std::random_device{}();
}

UiModule::~UiModule() {
  if (open_) Command(1, 0);  // shutdown: the drag thread ends before the module goes
}

const char* UiModule::PresetFolder() {
  const std::string user = UserPresetFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  const std::string factory = UnixPath(module_.dataFolder);
  presetFolder_ = !user.empty() && PrepareUserPresetFolder(user, factory) ? DesktopPath(user) : module_.dataFolder;
  return presetFolder_.c_str();
}

std::intptr_t UiModule::HostWindowProcedure(void*, platform::WindowHandle, uint32_t, std::uintptr_t, std::intptr_t) {
  return 0;
}

int32_t UiModule::Command(int32_t command, int32_t cmdSlot) {
  record_.cmdSlot = cmdSlot;
  record_.cmdChannel = kHostChannel;
  return module_.FxMainHandler(command);
}

bool UiModule::Open() {
  if (hostWindow_ == 0 || module_.FxInit(&record_) == nullptr) return false;
  open_ = true;
  Command(8, kHostTag);
  slot_ = record_.newSlot;
  if (!IsSlot(slot_)) return false;
  // Started stopped: the high-quality switch and the options stay at hand,
  // as in the DLL while the host's transport rests; the plug-in switches
  // quality while it plays.
  record_.runState = 0;
  Command(2, slot_);
  record_.cmdIndex = 0;  // no anchor window
  record_.cmdTag = kHostTag;
  Command(6, slot_);
  // The plug-in's own start, for hosts that send no port values before the
  // first change: the module makes high quality the default at low rates.
  for (int k = 0; k < kPortCount; ++k)
    if (HasWord(PortAt(k)) && Shown().live.Get(PortAt(k).word) != Info(PortAt(k).word).defaultValue)
      SetWord(PortAt(k).word, Info(PortAt(k).word).defaultValue);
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

// As the host's automation sets a word: applied, redrawn with its response.
// The high-quality word is no automation word: it is set as restored
// settings set it, and the whole editor repaints.
void UiModule::SetWord(int p, int32_t v) {
  Assignment& a = module_.slots[slot_];
  a.stored.Set(p, v);
  if (p == hq) {
    a.live.Set(hq, v);
    module_.Apply(slot_, hq);
    module_.ShowEditor(slot_, 0);
    return;
  }
  record_.cmdIndex = p;
  record_.cmdValue = v;
  Command(104, slot_);
  Command(105, slot_);
}

bool UiModule::RunMessages(UiHost& host) {
  if (!open_) return false;
  desktop_.DispatchPendingMessages();
  const bool closed = EditorWindow() == 0;
  if (closed) {
    record_.cmdIndex = 0;
    record_.cmdTag = kHostTag;
    Command(6, slot_);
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
int UiModule::HeldPort() const {
  const EditGesture g = module_.editor.edit.Load();
  switch (g.gesture) {
    case Gesture::TrimDrag: return PortOfWord(trim);
    case Gesture::MarkerDrag:
    case Gesture::FieldDrag:
    case Gesture::WidthDrag: return g.editedParam > 0 ? PortOfWord(g.editedParam) : -1;
    case Gesture::None: break;
  }
  return -1;
}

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
  Assignment& a = module_.slots[slot_];
  a.live.Set(abSelect, w.abSelect);
  a.stored.Set(abSelect, w.abSelect);
  ParamBlock& held = w.abSelect != 0 ? a.memoryA : a.memoryB;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) held.Set(p, w.heldMemory[p]);
  a.live.Set(graphRange, w.graphRange);
  a.stored.Set(graphRange, w.graphRange);
  module_.Apply(slot_, graphRange);
  module_.ComputeResponse(slot_, -1);
  module_.ShowEditor(slot_, 0);
}

void UiModule::DrawMeters() {
  Assignment& a = module_.slots[slot_];
  const bool bypassed = a.live.Get(bypass) != 0;
  // As the DLL clears the meters of an assignment bypassed while it plays.
  if (bypassed && !bypassShown_) module_.RefreshMeterArea(slot_);
  bypassShown_ = bypassed;
  if (!meterNew_ || bypassed) return;
  meterNew_ = false;
  const int32_t frame[2] = {MagnitudeOfDb(meterDb_[0]), MagnitudeOfDb(meterDb_[1])};
  if (++meterStamp_ == kUnwrittenStamp) meterStamp_ = 1;
  a.meter.Measure(frame, 1, meterStamp_, a.derived.meterDecay.load(std::memory_order_relaxed));
  module_.DrawDueMeters(meterStamp_);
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
