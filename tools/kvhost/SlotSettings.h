// One created assignment's settings as kvhost moves them: out of the module
// with commandWriteSettings and back in with commandRestoreSettings, always
// through the host's chunk buffer, as the real host does.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "settings/SettingsChunk.h"
#include "tools/kvhost/HostedModule.h"

namespace kvhost {

// commandWriteSettings for the slot: its single-assignment chunk, parsed.
kv::AssignmentRecord ReadSlotSettings(HostedModule& module, int32_t slot);

// commandWriteSettings with -1: every assignment's chunk, as the host would store it.
std::vector<uint8_t> WriteAllSettings(HostedModule& module);

// commandRestoreSettings for the slot with these single-assignment chunk bytes; a
// refusal is a Failure naming `source`.
void RestoreSlotChunk(HostedModule& module, int32_t slot, std::span<const uint8_t> chunk,
                      const std::string& source);

// The record written as a version 003 chunk, then restored as above.
void RestoreSlotSettings(HostedModule& module, int32_t slot, const kv::AssignmentRecord& record,
                         const std::string& source);

// A whole file of at most `limit` bytes; a Failure names the file.
std::vector<uint8_t> ReadFileBytes(const std::string& path, size_t limit);

}  // namespace kvhost
