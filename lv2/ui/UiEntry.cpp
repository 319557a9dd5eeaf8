// The LV2 UI entry points: the descriptor, instantiation in the host's
// parent window (or a window of its own for hosts that show UIs through the
// show interface), port events, and the idle call that runs the editor.
//
// Nothing throws out of these calls: a UI that cannot start returns no
// instance, and the host goes on without it.
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "lv2/Lv2Uris.h"
#include "lv2/ui/UiModule.h"
#include "lv2/ui/UiPrompts.h"
#include "lv2/ui/X11Input.h"
#include "lv2/ui/X11View.h"

namespace kv {
namespace {

constexpr char kTitle[] = "Karvelo Equalizer";
constexpr int kWidth = 642, kHeight = 370;
constexpr uint32_t kFallbackRate = 48000;

struct Ui {
  explicit Ui(uint32_t rate) : module(rate), input(module.Desktop()), prompts(module.Desktop()) {}
  ~Ui() { module.Desktop().SetAnswerer(nullptr); }
  UiModule module;
  X11View view;
  X11Input input;  // stops before the window goes
  UiPrompts prompts;
  LV2UI_Write_Function write = nullptr;
  LV2UI_Controller controller = nullptr;
  bool ownWindow = false;  // shown and hidden through the show interface
};

Ui* Of(LV2UI_Handle h) { return static_cast<Ui*>(h); }

void WritePort(void* context, int port, float value) {
  Ui* ui = static_cast<Ui*>(context);
  ui->write(ui->controller, static_cast<uint32_t>(port), sizeof value, 0, &value);
}

// The host's sample rate from its options, when it gives them.
uint32_t RateOf(const LV2_Feature* const* features) {
  LV2_URID_Map* map = nullptr;
  const LV2_Options_Option* options = nullptr;
  for (int i = 0; features != nullptr && features[i] != nullptr; ++i) {
    if (std::strcmp(features[i]->URI, LV2_URID__map) == 0) map = static_cast<LV2_URID_Map*>(features[i]->data);
    if (std::strcmp(features[i]->URI, LV2_OPTIONS__options) == 0)
      options = static_cast<const LV2_Options_Option*>(features[i]->data);
  }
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
    Window parent = 0;
    const LV2UI_Resize* resize = nullptr;
    for (int i = 0; features != nullptr && features[i] != nullptr; ++i) {
      if (std::strcmp(features[i]->URI, LV2_UI__parent) == 0)
        parent = static_cast<Window>(reinterpret_cast<std::uintptr_t>(features[i]->data));
      if (std::strcmp(features[i]->URI, LV2_UI__resize) == 0)
        resize = static_cast<const LV2UI_Resize*>(features[i]->data);
    }
    Ui* ui = new (std::nothrow) Ui(RateOf(features));
    if (ui == nullptr) return nullptr;
    ui->write = write;
    ui->controller = controller;
    ui->ownWindow = parent == 0;
    if (!ui->module.Open() || !ui->view.Open(parent, kTitle, kWidth, kHeight) ||
        !ui->input.Start(ui->view.Handle(), ui->module.EditorWindow())) {
      delete ui;
      return nullptr;
    }
    ui->prompts.SetView(ui->view.Handle());
    ui->prompts.SetEditor(ui->module.EditorWindow());
    ui->module.Desktop().SetAnswerer(&ui->prompts);
    ui->view.Present(ui->module.Desktop().WindowPixels(ui->module.EditorWindow()));
    if (!ui->ownWindow) {
      ui->view.Show(true);
      if (resize != nullptr) resize->ui_resize(resize->handle, kWidth, kHeight);
    }
    *widget = reinterpret_cast<LV2UI_Widget>(static_cast<std::uintptr_t>(ui->view.Handle()));
    return ui;
  } catch (...) {
    return nullptr;
  }
}

void Cleanup(LV2UI_Handle h) {
  try {
    delete Of(h);
  } catch (...) {
  }
}

void PortEvent(LV2UI_Handle h, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
  if (format != 0 || size != sizeof(float) || buffer == nullptr) return;
  try {
    float value;
    std::memcpy(&value, buffer, sizeof value);
    Of(h)->module.TakePortValue(static_cast<int>(port), value);
  } catch (...) {
  }
}

// Non-zero tells the host that the UI was closed: the window manager's close
// or the editor's Close button on a window of its own.
int Idle(LV2UI_Handle h) {
  try {
    Ui* ui = Of(h);
    const bool closeAsked = ui->view.HandleEvents();
    const bool closePressed = ui->module.RunMessages(&WritePort, ui);
    ui->input.SetEditor(ui->module.EditorWindow());
    ui->prompts.SetEditor(ui->module.EditorWindow());
    ui->view.Present(ui->module.Desktop().WindowPixels(ui->module.EditorWindow()));
    if (ui->ownWindow && (closeAsked || closePressed)) {
      ui->view.Show(false);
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
