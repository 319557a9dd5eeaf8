#include "lv2/EditorLink.h"

#include <lv2/atom/util.h>

#include <cstring>

namespace kv {

EditorLink::EditorLink(LV2_URID_Map* map) {
  if (map == nullptr) return;
  uris_.emplace(map);
  sequenceType_ = uris_->atomSequence;
  lv2_atom_forge_init(&forge_, map);
}

// Runs before TakeMessages, so words arriving in the same run put their own sender and serial over
// these zeros.
void EditorLink::TakeRestore() {
  restored_.store(false, std::memory_order_relaxed);
  answerDue_ = true;
  sender_ = serial_ = 0;
}

void EditorLink::TakeMessages(PluginInstance& instance) {
  if (input_->atom.type != uris_->atomSequence) return;
  // Each event is bounded by what is left of the sequence, whatever it
  // claims; the first that claims more ends the reading.
  const auto* first = reinterpret_cast<const uint8_t*>(input_ + 1);
  const uint64_t length = input_->atom.size - sizeof(LV2_Atom_Sequence_Body);
  for (uint64_t offset = 0; offset + sizeof(LV2_Atom_Event) <= length;) {
    const auto* event = reinterpret_cast<const LV2_Atom_Event*>(first + offset);
    const LV2_Atom* body = AtomWithin(&event->body, first + length);
    if (body == nullptr) return;
    offset += sizeof(LV2_Atom_Event) + PaddedSize(body->size);
    switch (KindOf(*uris_, body)) {
      case EditorMessageKind::Request:
        answerDue_ = true;
        break;
      case EditorMessageKind::Words:
        if (const std::optional<PortlessMessage> m = ReadPortlessWords(*uris_, body)) {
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

void EditorLink::Answer(const PluginInstance& instance, uint32_t capacity) {
  // Forged aside first, so that a buffer too small holds no half event: the
  // answer then waits for a larger one.
  alignas(8) uint8_t message[kEditorMessageBytes];
  LV2_Atom_Forge forge = forge_;
  lv2_atom_forge_set_buffer(&forge, message, sizeof message);
  // This return and the capacity one below leave answerDue_ set, so a later run tries again.
  if (!ForgePortlessWords(forge, *uris_, {instance.PortlessWordsNow(), sender_, serial_})) return;
  const uint32_t size = lv2_atom_total_size(reinterpret_cast<const LV2_Atom*>(message));
  const uint32_t event = lv2_atom_pad_size(static_cast<uint32_t>(sizeof(int64_t)) + size);
  if (capacity < sizeof(LV2_Atom_Sequence_Body) + event) return;
  auto* e = reinterpret_cast<LV2_Atom_Event*>(output_ + 1);
  e->time.frames = 0;
  std::memcpy(&e->body, message, size);
  // After has set the size to the bare sequence body, so adding the padded event gives the total.
  output_->atom.size += event;
  answerDue_ = false;
}

}  // namespace kv
