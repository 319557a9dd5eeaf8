// The plug-in's side of the editors' atom ports. Before each run it takes
// the editors' messages: their portless words are kept by the instance, a
// request is answered. After the run it writes at most one message: the
// instance's portless words, when an editor asked, when an editor's words came
// (so that every other editor open follows), or after a restore.
//
// Without the URID map, or with the ports unconnected, nothing travels and
// the editors keep their words to themselves, as they did before the ports.
//
// Threads: Before/After on the audio thread, with no allocation or lock;
// Restored from the thread that restores the state.
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

#include <atomic>
#include <optional>

#include "lv2/EditorMessages.h"
#include "lv2/PluginInstance.h"

namespace kv {

class EditorLink {
 public:
  explicit EditorLink(LV2_URID_Map* map);

  void ConnectInput(const void* data) { input_ = static_cast<const LV2_Atom_Sequence*>(data); }
  void ConnectOutput(void* data) { output_ = static_cast<LV2_Atom_Sequence*>(data); }

  void Before(PluginInstance& instance);
  void After(const PluginInstance& instance);
  // The state was restored: the editors hear the words it brought.
  void Restored() { restored_.store(true, std::memory_order_release); }

 private:
  std::optional<EditorUris> uris_;
  LV2_Atom_Forge forge_{};
  const LV2_Atom_Sequence* input_ = nullptr;
  LV2_Atom_Sequence* output_ = nullptr;
  bool answerDue_ = false;
  // Whose words the answer carries on (0: the plug-in's own).
  uint32_t sender_ = 0, serial_ = 0;
  std::atomic<bool> restored_{false};
};

}  // namespace kv
