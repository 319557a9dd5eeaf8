// Reading a settings chunk of version 001, 002 or 003 into plain records.
//
// The header decides everything: a text that equals none of the three
// header texts exactly (trailing spaces and zero byte included) is refused.
// Beyond the header the reader trusts nothing: it reads at most 64 records,
// stops at the first slot number outside 0..63 (the terminator -1 among
// them), keeps only the last record of a slot given twice, refuses a chunk
// that ends inside a record, and clamps every parameter word into its range,
// so whatever it returns can be applied without further tests.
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
  badHeader,  // none of the three header texts
  truncated,  // the bytes end inside a record
};

// The version (1..3) the header names, or 0.
int ChunkVersionOf(std::span<const uint8_t> bytes);

// The all-assignments form.
ChunkStatus ReadAllAssignments(std::span<const uint8_t> bytes, SettingsChunk& out);

// The single-assignment form; `version` receives the header's version.
ChunkStatus ReadSingleAssignment(std::span<const uint8_t> bytes, AssignmentRecord& out, int& version);

// An old width v on the current scale: (v + 1) x 0.25 - 1, rounded half away
// from zero, negative results 0 (0..4 give 0, 5..8 give 1, 159 gives 39).
int32_t ConvertOldWidth(int32_t v);

// Makes a record complete as the all-assignments reader leaves its slot:
// the words an old record lacks are at their defaults, memory B included.
void CompleteWithDefaults(AssignmentRecord& record);

}  // namespace kv
