// Writing a settings chunk of version 003, in either form. The records are
// written as they stand: refreshing the active memory from the stored block
// before writing is the caller's part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "settings/SettingsChunk.h"

namespace kv {

// The all-assignments form: header, `count` records of 312 bytes, -1.
// Returns 32 + 312 x count + 4, or 0 when `out` is too small (nothing written).
size_t WriteAllAssignments(std::span<const AssignmentRecord> records, std::span<uint8_t> out);

// The single-assignment form, 320 bytes (0 when `out` is too small).
size_t WriteSingleAssignment(const AssignmentRecord& record, std::span<uint8_t> out);

}  // namespace kv
