#include "lv2/EditorLink.h"

namespace kv {

EditorLink::EditorLink(LV2_URID_Map* map) {
  if (map == nullptr) return;
  uris_.emplace(map);
  lv2_atom_forge_init(&forge_, map);
}

void EditorLink::Before(PluginInstance& instance) {
  if (restored_.exchange(false, std::memory_order_acquire)) {
    answerDue_ = true;
    sender_ = serial_ = 0;
  }
  if (!uris_ || input_ == nullptr) return;
  LV2_ATOM_SEQUENCE_FOREACH(input_, event) {
    switch (KindOf(*uris_, &event->body)) {
      case EditorMessageKind::Request:
        answerDue_ = true;
        break;
      case EditorMessageKind::Words:
        if (const std::optional<PortlessMessage> m = ReadPortlessWords(*uris_, &event->body)) {
          instance.TakePortlessWords(m->words);
          answerDue_ = true;
          sender_ = m->sender;
          serial_ = m->serial;
        }
        break;
      case EditorMessageKind::Other:
        break;
    }
  }
}

void EditorLink::After(const PluginInstance& instance) {
  if (!uris_ || output_ == nullptr) return;
  // The host gives the buffer's capacity as the sequence's size.
  const uint32_t capacity = output_->atom.size;
  lv2_atom_forge_set_buffer(&forge_, reinterpret_cast<uint8_t*>(output_), sizeof(LV2_Atom) + capacity);
  LV2_Atom_Forge_Frame sequence;
  if (lv2_atom_forge_sequence_head(&forge_, &sequence, 0) == 0) return;
  if (answerDue_) {
    // Forged aside first, so that a buffer too small holds no half event: the
    // answer then waits for a larger one.
    alignas(8) uint8_t message[kEditorMessageBytes];
    LV2_Atom_Forge aside = forge_;
    lv2_atom_forge_set_buffer(&aside, message, sizeof message);
    if (ForgePortlessWords(aside, *uris_, {instance.PortlessWordsNow(), sender_, serial_})) {
      const uint32_t size = lv2_atom_total_size(reinterpret_cast<const LV2_Atom*>(message));
      if (forge_.size - forge_.offset >= sizeof(LV2_Atom_Event) + lv2_atom_pad_size(size)) {
        lv2_atom_forge_frame_time(&forge_, 0);
        lv2_atom_forge_write(&forge_, message, size);
        answerDue_ = false;
      }
    }
  }
  lv2_atom_forge_pop(&forge_, &sequence);
}

}  // namespace kv
