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
// The reader is told which form it reads: the host names it with the slot
// it restores (-1 for all assignments), and a file by its length, which
// never coincides between the forms of a version (single: 168, 292 or 320
// bytes for 001, 002, 003; all assignments: 36 + 164 n, 36 + 288 n or
// 36 + 312 n). Only version 003 closes the single form with -1, which is
// written and never read: hosts kept chunks of every version without it.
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

// True when `bytes`, the whole of a file, are as long as the single form of
// the version their header names: a file of that length holds one
// assignment, any other length all of them.
bool IsSingleAssignmentChunk(std::span<const uint8_t> bytes);

// An old width v on the current scale: (v + 1) x 0.25 - 1, rounded half away
// from zero, negative results 0 (0..4 give 0, 5..8 give 1, 159 gives 39).
int32_t ConvertOldWidth(int32_t v);

// Makes a record complete as the all-assignments reader leaves its slot:
// the words an old record lacks are at their defaults, memory B included.
void CompleteWithDefaults(AssignmentRecord& record);

}  // namespace kv
