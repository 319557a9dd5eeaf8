// Reading a settings chunk of version 001, 002 or 003 into plain records.
//
// A chunk is taken whole or refused whole. The header must equal one of the
// three header texts exactly (trailing spaces and zero byte included). The
// records of the all-assignments form must end with the -1 end marker inside
// the bytes, after at most 64 records, each slot number 0..63 and none twice;
// a slot word that is anything else means damage, and guessing where the
// records end would silently drop assignments. Every parameter word is
// clamped into its range, so whatever the reader returns can be applied
// without further tests.
//
// The two forms are told apart by content, not by length: the single form
// ends with -1 right after its last word (at 316 in version 003, 292 in 002,
// 168 in 001), where an all-assignments chunk holds its first record's
// abSelect (hq in 001), which is 0 or 1. A single-assignment chunk without
// that -1 cannot be told from the start of a cut all-assignments chunk and
// is refused.
//
// Widths of versions 001 and 002 were stored on a scale about four times as
// fine; memory A's widths come out converted (b3Width, b4Width and b5Width
// always, b2Width and b6Width when the band is a peak). Memory B is taken as
// it stands, only clamped.
#pragma once

#include <cstdint>
#include <span>

#include "settings/SettingsChunk.h"

namespace kv {

enum class ChunkStatus {
  accepted,
  badHeader,     // none of the three header texts
  truncated,     // the bytes end inside a record or before the end marker
  badSlot,       // a slot word outside 0..63 that is not the end marker, or a 65th record
  repeatedSlot,  // a slot given twice
  otherForm,     // the content is the other form
};

// What a refusal means, for messages ("the chunk ends inside ...").
const char* ChunkStatusText(ChunkStatus status);

// The version (1..3) the header names, or 0.
int ChunkVersionOf(std::span<const uint8_t> bytes);

// The all-assignments form.
ChunkStatus ReadAllAssignments(std::span<const uint8_t> bytes, SettingsChunk& out);

// The single-assignment form; `version` receives the header's version.
// `bytes` may run on past the chunk (the host's buffer does). A refused
// chunk leaves `out` as it was.
ChunkStatus ReadSingleAssignment(std::span<const uint8_t> bytes, AssignmentRecord& out, int& version);

// True when `bytes` are exactly one single-assignment chunk, as a file holds
// it: a header, the words of its version and the closing -1.
bool IsSingleAssignmentChunk(std::span<const uint8_t> bytes);

// An old width v on the current scale: (v + 1) x 0.25 - 1, rounded half away
// from zero, negative results 0 (0..4 give 0, 5..8 give 1, 159 gives 39).
int32_t ConvertOldWidth(int32_t v);

// Makes a record complete as the all-assignments reader leaves its slot:
// the words an old record lacks are at their defaults, memory B included.
void CompleteWithDefaults(AssignmentRecord& record);

}  // namespace kv
