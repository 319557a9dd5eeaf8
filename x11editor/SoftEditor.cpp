#include "x11editor/SoftEditor.h"

#include <cmath>
#include <cstdlib>

#include "editor/Layout.h"
#include "instance/ModuleFolder.h"
#include "params/ParamTable.h"
#include "x11editor/DesktopPaths.h"
#include "x11editor/UserPresets.h"

namespace kv {

namespace {

constexpr char kHostClass[] = "KV_SOFT_EDITOR_HOST";
// The editor's one assignment.
constexpr int kSlot = 0;

// A meter's dBFS as the 24-bit peak magnitude the module measures: 0 dBFS
// is full scale and lights the clip mark.
int32_t MagnitudeOfDb(float db) {
  if (!(db > kMeterFloorDb)) return 0;
  const double m = std::round(8388607.0 * std::pow(10.0, db / 20.0));
  return m >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(m);
}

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

SoftEditor::SoftEditor(uint32_t sampleRate) : sampleRate_(sampleRate) {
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
}

SoftEditor::~SoftEditor() {
  if (!open_) return;
  // The drag thread ends before what it draws with goes.
  editor_.Shutdown();
  supplies_.Delete(desktop_);
}

const char* SoftEditor::PresetFolder() {
  const std::string user = UserPresetFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  const std::string factory = UnixPath(dataFolder_);
  presetFolder_ = !user.empty() && PrepareUserPresetFolder(user, factory) ? DesktopPath(user) : dataFolder_;
  return presetFolder_.c_str();
}

std::intptr_t SoftEditor::HostWindowProcedure(void*, platform::WindowHandle, uint32_t, std::uintptr_t, std::intptr_t) {
  return 0;
}

bool SoftEditor::Open() {
  if (hostWindow_ == 0 || open_) return false;
  FindModuleFolders(desktop_, moduleFolder_, dataFolder_);
  supplies_.Create(desktop_);
  editor_.StartUp(supplies_.workBlock);
  open_ = true;
  assignment_[kSlot].activeFlag = 1;
  editor_.Apply(kSlot, -1);
  editor_.editor.ShowEditor(kSlot, 0);
  desktop_.DispatchPendingMessages();
  return EditorWindow() != 0;
}

// Kept with the settings, applied and redrawn with its response; the
// high-quality word changes every band, and the whole editor repaints.
void SoftEditor::SetWord(int p, int32_t v) {
  if (!open_) return;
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

void SoftEditor::TakeMeterLevel(int channel, float db) {
  if (channel < 0 || channel > 1) return;
  meterDb_[channel] = db;
  meterNew_ = true;
}

bool SoftEditor::RunRound() {
  if (!open_) return false;
  desktop_.DispatchPendingMessages();
  const bool closed = EditorWindow() == 0;
  if (closed) {
    editor_.editor.ShowEditor(kSlot, 0);
    desktop_.DispatchPendingMessages();
  }
  DrawMeters();
  return closed && closeEnabled_;
}

platform::SoftBitmap SoftEditor::Picture() const {
  platform::SoftBitmap picture = desktop_.WindowPixels(EditorWindow());
  if (!closeEnabled_ && picture.width == kEditorWidth && picture.height == kEditorHeight)
    DrawInactive(picture, LayoutOf(Control::CloseButton));
  return picture;
}

PortlessWords SoftEditor::ShownPortlessWords() const {
  const Assignment& a = Shown();
  PortlessWords w;
  w.abSelect = a.live.Get(abSelect);
  w.graphRange = a.live.Get(graphRange);
  const ParamBlock& held = w.abSelect != 0 ? a.memoryA : a.memoryB;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) w.heldMemory[p] = held.Get(p);
  return w;
}

// As restored settings set them: kept with the settings and the whole editor
// repainted, the graph at its range.
void SoftEditor::ShowPortlessWords(const PortlessWords& w) {
  if (!open_) return;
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

void SoftEditor::DrawMeters() {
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

}  // namespace kv
