// An assignment's settings as one record of the settings chunk, both ways:
// what the chunk and the preset files are written from and restored into.
#pragma once

#include "params/Assignment.h"
#include "settings/SettingsChunk.h"

namespace kv {

// The stored block, both memories and the live block from a record; the
// host's channel, tag and the editor words are the caller's.
void RestoreParameters(Assignment& a, const AssignmentRecord& r);

// Refreshes the active memory from the stored block, then describes the slot.
AssignmentRecord StoredRecord(Assignment& a, int slot);

// What the editor shows: the live block as the active memory, the other
// memory as it is. Nothing changes.
AssignmentRecord ShownRecord(const Assignment& a);

}  // namespace kv
