// The atom messages between the plug-in and its editors, both ways: an
// editor asks for the portless words with a patch:Get when it opens; the words
// themselves travel as an PortlessWords object (a vector of the words, the
// sender and its serial). Forging and reading allocate nothing, so the audio
// thread uses them as they are.
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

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

EditorMessageKind KindOf(const EditorUris& uris, const LV2_Atom* message);
// The words of a Words message; none when it is damaged or out of range.
std::optional<PortlessMessage> ReadPortlessWords(const EditorUris& uris, const LV2_Atom* message);

// Each writes one message at the forge's position; false when it did not fit.
bool ForgeRequest(LV2_Atom_Forge& forge, const EditorUris& uris);
bool ForgePortlessWords(LV2_Atom_Forge& forge, const EditorUris& uris, const PortlessMessage& message);

}  // namespace kv
