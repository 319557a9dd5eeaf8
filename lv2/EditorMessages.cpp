/*
 * Writes and reads the atom messages that pass between the plug-in and its editors: a bare
 * request, and the portless words with their sender and serial. The words travel as one vector of
 * integers, whose layout the forging and the reading function must share. Reading trusts no size a
 * message claims: each atom is measured against the room around it before its body is touched, and
 * a words message is taken whole or not at all.
 */
#include "lv2/EditorMessages.h"

#include <lv2/atom/util.h>
#include <lv2/patch/patch.h>

#include <cstddef>
#include <cstring>
#include <utility>

#include "lv2/Lv2Uris.h"

namespace kv {
namespace {

// The vector: abSelect, graphRange, then the held memory's words 1..33.
constexpr uint32_t kVectorWords = 2 + kLastMemoryWord;

}  // namespace

// Each URI is mapped once here, so that later comparisons are between integers. The map is used
// unchecked and must not be null; EditorLink tests it before it builds this.
EditorUris::EditorUris(LV2_URID_Map* map)
    : portlessWords(map->map(map->handle, kPortlessWordsUri)),
      words(map->map(map->handle, kWordsUri)),
      sender(map->map(map->handle, kSenderUri)),
      serial(map->map(map->handle, kSerialUri)),
      patchGet(map->map(map->handle, LV2_PATCH__Get)),
      atomInt(map->map(map->handle, LV2_ATOM__Int)),
      atomObject(map->map(map->handle, LV2_ATOM__Object)),
      atomSequence(map->map(map->handle, LV2_ATOM__Sequence)),
      eventTransfer(map->map(map->handle, LV2_ATOM__eventTransfer)) {}

const LV2_Atom* AtomWithin(const void* at, const void* end) {
  const auto* from = static_cast<const uint8_t*>(at);
  const std::ptrdiff_t room = static_cast<const uint8_t*>(end) - from;
  // The difference is signed, so a start beyond the end counts as negative room and is refused
  // here. That also keeps the subtraction below from wrapping: with 20 bytes of room and the
  // 8-byte atom header, a body of up to 12 passes.
  if (room < static_cast<std::ptrdiff_t>(sizeof(LV2_Atom))) return nullptr;
  const auto* atom = static_cast<const LV2_Atom*>(at);
  return atom->size <= static_cast<size_t>(room) - sizeof(LV2_Atom) ? atom : nullptr;
}

EditorMessageKind KindOf(const EditorUris& uris, const LV2_Atom* message) {
  // The size is tested before otype is read, as a shorter atom would not hold it. Null is allowed
  // and counts as Other.
  if (message == nullptr || message->type != uris.atomObject || message->size < sizeof(LV2_Atom_Object_Body))
    return EditorMessageKind::Other;
  const auto* object = reinterpret_cast<const LV2_Atom_Object*>(message);
  if (object->body.otype == uris.patchGet) return EditorMessageKind::Request;
  if (object->body.otype == uris.portlessWords) return EditorMessageKind::Words;
  return EditorMessageKind::Other;
}

std::optional<PortlessMessage> ReadPortlessWords(const EditorUris& uris, const LV2_Atom* message) {
  if (KindOf(uris, message) != EditorMessageKind::Words) return std::nullopt;
  const auto* object = reinterpret_cast<const LV2_Atom_Object*>(message);
  const LV2_Atom* words = nullptr;
  const LV2_Atom* sender = nullptr;
  const LV2_Atom* serial = nullptr;
  // The properties in order, each within the object; the first of a key counts.
  const auto* first = reinterpret_cast<const uint8_t*>(object + 1);
  // KindOf has made sure that the object holds its body, so this cannot wrap.
  const uint64_t length = object->atom.size - sizeof(LV2_Atom_Object_Body);
  for (uint64_t offset = 0; offset < length;) {
    // Even the fixed part of a property must fit before its key and value header are read. Bytes
    // left over that are too few for one refuse the whole message.
    if (length - offset < sizeof(LV2_Atom_Property_Body)) return std::nullopt;
    const auto* property = reinterpret_cast<const LV2_Atom_Property_Body*>(first + offset);
    const LV2_Atom* value = AtomWithin(&property->value, first + length);
    if (value == nullptr) return std::nullopt;
    // Properties with other keys are stepped over and do not refuse the message.
    for (const auto& [key, found] : {std::pair{uris.words, &words}, {uris.sender, &sender}, {uris.serial, &serial}})
      if (property->key == key && *found == nullptr) *found = value;
    // The padding after the last value may carry offset past length; the loop's condition then
    // ends the walk.
    offset += sizeof(LV2_Atom_Property_Body) + PaddedSize(value->size);
  }
  if (words == nullptr || sender == nullptr || serial == nullptr) return std::nullopt;
  // The exact sizes make sure that the integer bodies read at the end lie within their atoms.
  if (sender->type != uris.atomInt || serial->type != uris.atomInt || sender->size != sizeof(int32_t) ||
      serial->size != sizeof(int32_t))
    return std::nullopt;
  const auto* vector = reinterpret_cast<const LV2_Atom_Vector*>(words);
  // The size comes first, so the vector's own header is read only when it is there. With 33 as the
  // last memory word there are 35 integers: 8 + 35 * 4 = 148 bytes.
  if (words->size != sizeof(LV2_Atom_Vector_Body) + kVectorWords * sizeof(int32_t) ||
      vector->body.child_type != uris.atomInt || vector->body.child_size != sizeof(int32_t))
    return std::nullopt;
  int32_t v[kVectorWords];
  std::memcpy(v, vector + 1, sizeof v);
  PortlessMessage m;
  m.words.abSelect = v[0];
  m.words.graphRange = v[1];
  // Word 1 sits at v[2] and word 33 at v[34], after the two single words; ForgePortlessWords fills
  // the same places.
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) m.words.heldMemory[p] = v[1 + p];
  // TakePortlessWords expects words in range, so they are checked here, before the message reaches
  // the instance.
  if (!InRange(m.words)) return std::nullopt;
  // Both numbers travel as signed integers and are turned back here: 4294967295 is sent as -1 and
  // read as 4294967295 again.
  m.sender = static_cast<uint32_t>(reinterpret_cast<const LV2_Atom_Int*>(sender)->body);
  m.serial = static_cast<uint32_t>(reinterpret_cast<const LV2_Atom_Int*>(serial)->body);
  return m;
}

bool ForgeRequest(LV2_Atom_Forge& forge, const EditorUris& uris) {
  LV2_Atom_Forge_Frame frame;
  // The forge returns 0 when its buffer has no room left.
  if (lv2_atom_forge_object(&forge, &frame, 0, uris.patchGet) == 0) return false;
  lv2_atom_forge_pop(&forge, &frame);
  return true;
}

bool ForgePortlessWords(LV2_Atom_Forge& forge, const EditorUris& uris, const PortlessMessage& m) {
  int32_t v[kVectorWords];
  v[0] = m.words.abSelect;
  v[1] = m.words.graphRange;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) v[1 + p] = m.words.heldMemory[p];
  LV2_Atom_Forge_Frame frame;
  if (lv2_atom_forge_object(&forge, &frame, 0, uris.portlessWords) == 0) return false;
  // The chain stops at the first write that fails, which may leave part of a message in the
  // buffer. The caller must drop it on false, as EditorLink::Answer does by forging into a buffer
  // of its own.
  const bool written = lv2_atom_forge_key(&forge, uris.words) != 0 &&
                       lv2_atom_forge_vector(&forge, sizeof(int32_t), uris.atomInt, kVectorWords, v) != 0 &&
                       lv2_atom_forge_key(&forge, uris.sender) != 0 &&
                       lv2_atom_forge_int(&forge, static_cast<int32_t>(m.sender)) != 0 &&
                       lv2_atom_forge_key(&forge, uris.serial) != 0 &&
                       lv2_atom_forge_int(&forge, static_cast<int32_t>(m.serial)) != 0;
  // Popped after a failed write as well: the forge links to this local frame, which is gone once
  // the function returns.
  lv2_atom_forge_pop(&forge, &frame);
  return written;
}

}  // namespace kv
