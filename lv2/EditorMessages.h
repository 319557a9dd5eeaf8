// The atom messages between the plug-in and its editors, both ways: an
// editor asks for the portless words with a patch:Get when it opens; the words
// themselves travel as an PortlessWords object (a vector of the words, the
// sender and its serial). Forging and reading allocate nothing, so the audio
// thread uses them as they are.
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <optional>

#include "lv2/PortlessWords.h"

namespace kv {

struct EditorUris {
  explicit EditorUris(LV2_URID_Map* map);
  LV2_URID portlessWords, words, sender, serial, patchGet, atomInt, atomObject, atomSequence, eventTransfer;
};

// Room enough for any one message.
constexpr uint32_t kEditorMessageBytes = 512;

// What a message on an atom port asks or tells.
enum class EditorMessageKind { Other, Request, Words };

// The atom at `at` when its header and the body it claims lie before `end`;
// null when it claims more than is there.
const LV2_Atom* AtomWithin(const void* at, const void* end);
// A body of `size` bytes with its padding to 8, without wrapping at 4 GB.
constexpr uint64_t PaddedSize(uint32_t size) { return (uint64_t{size} + 7) & ~uint64_t{7}; }

EditorMessageKind KindOf(const EditorUris& uris, const LV2_Atom* message);
// The words of a Words message (its own size bounded by the caller); none
// when it is damaged, out of range or has a property reaching past its end.
std::optional<PortlessMessage> ReadPortlessWords(const EditorUris& uris, const LV2_Atom* message);

// Each writes one message at the forge's position; false when it did not fit.
bool ForgeRequest(LV2_Atom_Forge& forge, const EditorUris& uris);
bool ForgePortlessWords(LV2_Atom_Forge& forge, const EditorUris& uris, const PortlessMessage& message);

}  // namespace kv
