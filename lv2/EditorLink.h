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

  // Without the map the ports stay unconnected.
  void ConnectInput(const void* data) { input_ = uris_ ? static_cast<const LV2_Atom_Sequence*>(data) : nullptr; }
  void ConnectOutput(void* data) { output_ = uris_ ? static_cast<LV2_Atom_Sequence*>(data) : nullptr; }

  // Most runs hear nothing and say nothing: those stay a few instructions.
  void Before(PluginInstance& instance) {
    // A restore never runs during a run: a plain load spares the exchange.
    if (restored_.load(std::memory_order_acquire)) TakeRestore();
    if (input_ != nullptr && input_->atom.size > sizeof(LV2_Atom_Sequence_Body)) TakeMessages(instance);
  }
  void After(const PluginInstance& instance) {
    if (output_ == nullptr) return;
    // The host gives the buffer's capacity as the sequence's size.
    const uint32_t capacity = output_->atom.size;
    output_->atom = {sizeof(LV2_Atom_Sequence_Body), sequenceType_};
    output_->body = {0, 0};
    if (answerDue_) Answer(instance, capacity);
  }
  // The state was restored: the editors hear the words it brought.
  void Restored() { restored_.store(true, std::memory_order_release); }

 private:
  void TakeRestore();
  void TakeMessages(PluginInstance& instance);
  void Answer(const PluginInstance& instance, uint32_t capacity);

  std::optional<EditorUris> uris_;
  LV2_Atom_Forge forge_{};  // its URIDs, for the messages forged aside
  const LV2_Atom_Sequence* input_ = nullptr;
  LV2_Atom_Sequence* output_ = nullptr;
  LV2_URID sequenceType_ = 0;
  bool answerDue_ = false;
  // Whose words the answer carries on (0: the plug-in's own).
  uint32_t sender_ = 0, serial_ = 0;
  std::atomic<bool> restored_{false};  // set by the restoring thread, taken by the audio thread
};

}  // namespace kv
