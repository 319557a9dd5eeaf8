// The LV2 UI entry points: the descriptor, instantiation in the host's
// parent window (or a window of its own for hosts that show UIs through the
// show interface), port events, and the idle call that runs the editor.
// With the URID map the editor asks the plug-in for its portless words at the
// first idle call and exchanges them on the atom ports; with the host's touch
// feature it reports its held drags.
//
// Nothing throws out of these calls: a UI that cannot start returns no
// instance, and the host goes on without it.
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

#include "editor/Layout.h"
#include "lv2/EditorMessages.h"
#include "lv2/Lv2Uris.h"
#include "lv2/ui/UiModule.h"
#include "x11editor/UiPrompts.h"
#include "x11editor/X11Input.h"
#include "x11editor/X11View.h"

namespace kv {
namespace {

constexpr char kTitle[] = "Karvelo Equalizer";
constexpr uint32_t kFallbackRate = 48000;

// The host's calls the editor makes: port writes, touches and messages.
class HostCalls final : public UiHost {
 public:
  HostCalls(LV2UI_Write_Function write, LV2UI_Controller controller, LV2_URID_Map* map, const LV2UI_Touch* touch)
      : write_(write), controller_(controller), touch_(touch) {
    if (map == nullptr) return;
    uris_.emplace(map);
    lv2_atom_forge_init(&forge_, map);
  }
  const EditorUris* Uris() const { return uris_ ? &*uris_ : nullptr; }

  void WritePort(int port, float value) override {
    write_(controller_, static_cast<uint32_t>(port), sizeof value, 0, &value);
  }
  void TouchPort(int port, bool grabbed) override {
    if (touch_ != nullptr) touch_->touch(touch_->handle, static_cast<uint32_t>(port), grabbed);
  }
  void SendPortlessWords(const PortlessMessage& message) override {
    Send([&](LV2_Atom_Forge& f) { return ForgePortlessWords(f, *uris_, message); });
  }
  void Request() {
    Send([&](LV2_Atom_Forge& f) { return ForgeRequest(f, *uris_); });
  }

 private:
  template <class Forging>
  void Send(Forging forging) {
    if (!uris_) return;
    alignas(8) uint8_t message[kEditorMessageBytes];
    lv2_atom_forge_set_buffer(&forge_, message, sizeof message);
    if (!forging(forge_)) return;
    const auto* atom = reinterpret_cast<const LV2_Atom*>(message);
    write_(controller_, static_cast<uint32_t>(PortWithRole(PortRole::EditorIn)), lv2_atom_total_size(atom),
           uris_->eventTransfer, atom);
  }

  LV2UI_Write_Function write_;
  LV2UI_Controller controller_;
  const LV2UI_Touch* touch_;
  std::optional<EditorUris> uris_;
  LV2_Atom_Forge forge_{};
};

struct Ui {
  Ui(uint32_t rate, HostCalls calls)
      : module(rate), input(module.Desktop()), prompts(module.Desktop()), host(calls) {}
  ~Ui() { module.Desktop().SetAnswerer(nullptr); }
  UiModule module;
  X11View view;
  X11Input input;  // stops before the window goes
  UiPrompts prompts;
  HostCalls host;
  bool ownWindow = false;  // shown and hidden through the show interface
  // In the host's window, the last idle call told the host the editor had
  // closed (its Close button): a host that keeps the UI calls again.
  bool closeAsked = false;
  bool requestDue = true;  // the plug-in's portless words, asked at the first idle call
};

Ui* Of(LV2UI_Handle h) { return static_cast<Ui*>(h); }

template <class T>
T* FeatureData(const LV2_Feature* const* features, const char* uri) {
  for (int i = 0; features != nullptr && features[i] != nullptr; ++i)
    if (std::strcmp(features[i]->URI, uri) == 0) return static_cast<T*>(features[i]->data);
  return nullptr;
}

// The host's sample rate from its options, when it gives them.
uint32_t RateOf(LV2_URID_Map* map, const LV2_Feature* const* features) {
  const auto* options = FeatureData<const LV2_Options_Option>(features, LV2_OPTIONS__options);
  if (map == nullptr || options == nullptr) return kFallbackRate;
  const LV2_URID rate = map->map(map->handle, LV2_PARAMETERS__sampleRate);
  const LV2_URID atomFloat = map->map(map->handle, LV2_ATOM__Float);
  for (const LV2_Options_Option* o = options; o->key != 0; ++o)
    if (o->key == rate && o->type == atomFloat && o->size == sizeof(float)) {
      const float hz = *static_cast<const float*>(o->value);
      if (hz >= 8000.0f && hz <= 768000.0f) return static_cast<uint32_t>(std::lround(hz));
    }
  return kFallbackRate;
}

LV2UI_Handle Instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) {
  try {
    if (pluginUri == nullptr || std::strcmp(pluginUri, kPluginUri) != 0 || widget == nullptr) return nullptr;
    const Window parent =
        static_cast<Window>(reinterpret_cast<std::uintptr_t>(FeatureData<void>(features, LV2_UI__parent)));
    const auto* resize = FeatureData<const LV2UI_Resize>(features, LV2_UI__resize);
    auto* map = FeatureData<LV2_URID_Map>(features, LV2_URID__map);
    const HostCalls calls(write, controller, map, FeatureData<const LV2UI_Touch>(features, LV2_UI__touch));
    Ui* ui = new (std::nothrow) Ui(RateOf(map, features), calls);
    if (ui == nullptr) return nullptr;
    ui->ownWindow = parent == 0;
    if (!ui->module.Open() || !ui->view.Open(parent, kTitle, kEditorWidth, kEditorHeight) ||
        !ui->input.Start(ui->view.Handle(), ui->module.EditorWindow())) {
      delete ui;
      return nullptr;
    }
    ui->prompts.SetView(ui->view);
    ui->prompts.SetEditor(ui->module.EditorWindow());
    ui->module.Desktop().SetAnswerer(&ui->prompts);
    ui->view.Present(ui->module.Picture());
    if (!ui->ownWindow) {
      ui->view.Show(true);
      if (resize != nullptr) resize->ui_resize(resize->handle, kEditorWidth, kEditorHeight);
    }
    *widget = reinterpret_cast<LV2UI_Widget>(static_cast<std::uintptr_t>(ui->view.Handle()));
    return ui;
  } catch (...) {
    return nullptr;
  }
}

void Cleanup(LV2UI_Handle h) {
  try {
    Of(h)->module.EndTouch(Of(h)->host);
    delete Of(h);
  } catch (...) {
  }
}

void PortEvent(LV2UI_Handle h, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
  if (buffer == nullptr) return;
  try {
    Ui* ui = Of(h);
    if (format == 0 && size == sizeof(float)) {
      float value;
      std::memcpy(&value, buffer, sizeof value);
      ui->module.TakePortValue(static_cast<int>(port), value);
      return;
    }
    const EditorUris* uris = ui->host.Uris();
    if (uris == nullptr || format != uris->eventTransfer || size < sizeof(LV2_Atom)) return;
    const auto* atom = static_cast<const LV2_Atom*>(buffer);
    if (lv2_atom_total_size(atom) > size) return;
    if (const std::optional<PortlessMessage> m = ReadPortlessWords(*uris, atom)) ui->module.TakePortlessWords(*m);
  } catch (...) {
  }
}

// Non-zero tells the host that the UI was closed: the window manager's close
// or the editor's Close button on a window of its own, or the Close button
// in the host's window. The host then stops calling, and destroys the UI or
// shows it again; in its window, a host that just goes on calling keeps its
// UIs open whatever they ask: the editor shows again with its Close button
// inactive.
int Idle(LV2UI_Handle h) {
  try {
    Ui* ui = Of(h);
    if (ui->requestDue) {
      ui->host.Request();
      ui->requestDue = false;
    }
    if (ui->closeAsked) {
      ui->closeAsked = false;
      ui->module.DisableClose();
      ui->view.Show(true);
    }
    const bool windowClosed = ui->view.HandleEvents();
    const bool closePressed = ui->module.RunMessages(ui->host);
    ui->input.SetEditor(ui->module.EditorWindow());
    ui->prompts.SetEditor(ui->module.EditorWindow());
    ui->view.Present(ui->module.Picture());
    if (windowClosed || closePressed) {
      ui->view.Show(false);
      ui->closeAsked = !ui->ownWindow;
      return 1;
    }
    return 0;
  } catch (...) {
    return 1;
  }
}

int Show(LV2UI_Handle h) {
  Of(h)->view.Show(true);
  return 0;
}

int Hide(LV2UI_Handle h) {
  Of(h)->view.Show(false);
  return 0;
}

const LV2UI_Idle_Interface kIdle = {Idle};
const LV2UI_Show_Interface kShow = {Show, Hide};

const void* ExtensionData(const char* uri) {
  if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &kIdle;
  if (std::strcmp(uri, LV2_UI__showInterface) == 0) return &kShow;
  return nullptr;
}

const LV2UI_Descriptor kDescriptor = {kUiUri, Instantiate, Cleanup, PortEvent, ExtensionData};

}  // namespace
}  // namespace kv

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  return index == 0 ? &kv::kDescriptor : nullptr;
}
