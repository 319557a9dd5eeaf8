// The LV2 entry points: the descriptor, the instance calls and the state
// interface, forwarding to PluginInstance.
//
// The state is one property, the settings as preset text (both A/B
// memories), so a saved project reads like a .kvt file. A damaged or
// foreign state is refused with the settings left as they were, and the
// reason goes to the host's log when it offers one. The editors' atom ports
// go to the EditorLink, which runs around the instance.
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/log/logger.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>
#include <new>

#include "lv2/EditorLink.h"
#include "lv2/Lv2Uris.h"
#include "lv2/PluginInstance.h"

namespace kv {
namespace {

struct Plugin {
  Plugin(uint32_t rate, LV2_URID_Map* map) : instance(rate), link(map) {}
  PluginInstance instance;
  EditorLink link;
  LV2_URID_Map* map = nullptr;
  LV2_Log_Logger logger{};
  LV2_URID settingsKey = 0, atomString = 0;
};

Plugin* Of(LV2_Handle h) { return static_cast<Plugin*>(h); }

LV2_Handle Instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const* features) {
  LV2_URID_Map* map = nullptr;
  LV2_Log_Log* log = nullptr;
  for (int i = 0; features != nullptr && features[i] != nullptr; ++i) {
    if (std::strcmp(features[i]->URI, LV2_URID__map) == 0) map = static_cast<LV2_URID_Map*>(features[i]->data);
    if (std::strcmp(features[i]->URI, LV2_LOG__log) == 0) log = static_cast<LV2_Log_Log*>(features[i]->data);
  }
  LV2_Log_Logger logger{};
  lv2_log_logger_init(&logger, map, log);
  if (!RateSupported(rate)) {
    lv2_log_error(&logger, "Karvelo Equalizer: a sample rate of %.0f Hz is outside the %u..%u Hz it runs at\n", rate,
                  kLowestRate, kHighestRate);
    return nullptr;
  }
  Plugin* p = new (std::nothrow) Plugin(static_cast<uint32_t>(std::lround(rate)), map);
  if (p == nullptr) return nullptr;
  p->map = map;
  p->logger = logger;
  if (map != nullptr) {
    p->settingsKey = map->map(map->handle, kSettingsUri);
    p->atomString = map->map(map->handle, LV2_ATOM__String);
  }
  return p;
}

void ConnectPort(LV2_Handle h, uint32_t port, void* data) {
  Plugin* p = Of(h);
  if (port < static_cast<uint32_t>(kEditorInPort)) p->instance.ConnectPort(port, data);
  else if (port == static_cast<uint32_t>(kEditorInPort)) p->link.ConnectInput(data);
  else if (port == static_cast<uint32_t>(kEditorOutPort)) p->link.ConnectOutput(data);
}
void Activate(LV2_Handle h) { Of(h)->instance.Activate(); }
void Run(LV2_Handle h, uint32_t frames) {
  Plugin* p = Of(h);
  p->link.Before(p->instance);
  p->instance.Run(frames);
  p->link.After(p->instance);
}
void Cleanup(LV2_Handle h) { delete Of(h); }

LV2_State_Status Save(LV2_Handle h, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t,
                      const LV2_Feature* const*) {
  Plugin* p = Of(h);
  if (p->map == nullptr) return LV2_STATE_ERR_NO_FEATURE;
  char text[8192];
  const size_t length = p->instance.SaveText(text);
  if (length == 0) return LV2_STATE_ERR_UNKNOWN;
  // An atom string counts its terminating zero.
  return store(handle, p->settingsKey, text, length + 1, p->atomString, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Restore(LV2_Handle h, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, uint32_t,
                         const LV2_Feature* const*) {
  Plugin* p = Of(h);
  if (p->map == nullptr) return LV2_STATE_ERR_NO_FEATURE;
  size_t size = 0;
  uint32_t type = 0, flags = 0;
  const void* value = retrieve(handle, p->settingsKey, &size, &type, &flags);
  // A preset of port values alone: nothing else to restore.
  if (value == nullptr) return LV2_STATE_SUCCESS;
  if (type != p->atomString) {
    lv2_log_error(&p->logger, "Karvelo Equalizer: the settings in the state are not text; they stay as they were\n");
    return LV2_STATE_ERR_BAD_TYPE;
  }
  const auto* bytes = static_cast<const uint8_t*>(value);
  if (size > 0 && bytes[size - 1] == 0) --size;
  PresetStatus status;
  if (!p->instance.RestoreText({bytes, size}, status)) {
    lv2_log_error(&p->logger, "Karvelo Equalizer: state refused, settings unchanged: %s\n", status.message);
    return LV2_STATE_ERR_UNKNOWN;
  }
  p->link.Restored();
  return LV2_STATE_SUCCESS;
}

const LV2_State_Interface kStateInterface = {Save, Restore};

const void* ExtensionData(const char* uri) {
  return std::strcmp(uri, LV2_STATE__interface) == 0 ? &kStateInterface : nullptr;
}

const LV2_Descriptor kDescriptor = {kPluginUri, Instantiate, ConnectPort, Activate,
                                    Run,        nullptr,     Cleanup,     ExtensionData};

}  // namespace
}  // namespace kv

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return index == 0 ? &kv::kDescriptor : nullptr;
}
