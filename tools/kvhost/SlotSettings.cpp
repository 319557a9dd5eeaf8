/*
 * Moves one slot's settings between the module and kvhost's records. Both directions share the
 * module's command record and its single chunk buffer: a write command leaves a chunk there to be
 * parsed or copied out, and a restore fills the buffer before giving the command. Each call
 * overwrites what the last one left, so results are handed back as separate values.
 */
#include "tools/kvhost/SlotSettings.h"

#include <algorithm>

#include "settings/ChunkReader.h"
#include "settings/ChunkWriter.h"
#include "settings/PresetFile.h"
#include "tools/kvhost/Failure.h"

namespace kvhost {

namespace {

// The slot goes in through cmdSlot and the chunk's length comes back in cmdChannel. A length of
// zero or less, or beyond the buffer, counts as failure, so callers may slice the buffer by the
// result unchecked.
size_t WriteChunk(HostedModule& module, int32_t slot) {
  module.Record().cmdSlot = slot;
  module.Command(kv::commandWriteSettings);
  const int32_t length = module.Record().cmdChannel;
  if (length <= 0 || static_cast<size_t>(length) > module.ChunkBuffer().size())
    Fail(module.Path() + ": the module wrote no settings chunk for slot " + std::to_string(slot));
  return static_cast<size_t>(length);
}

}  // namespace

kv::AssignmentRecord ReadSlotSettings(HostedModule& module, int32_t slot) {
  const size_t length = WriteChunk(module, slot);
  kv::AssignmentRecord record;
  int version = 0;
  if (kv::ReadSingleAssignment(std::span(module.ChunkBuffer()).first(length), record, version) !=
      kv::ChunkStatus::accepted)
    Fail(module.Path() + ": the module wrote a settings chunk it cannot read back");
  return record;
}

std::vector<uint8_t> WriteAllSettings(HostedModule& module) {
  const size_t length = WriteChunk(module, -1);
  // Copied out because the next command may overwrite the buffer.
  return std::vector<uint8_t>(module.ChunkBuffer().begin(),
                              module.ChunkBuffer().begin() + static_cast<std::ptrdiff_t>(length));
}

void RestoreSlotChunk(HostedModule& module, int32_t slot, std::span<const uint8_t> chunk,
                      const std::string& source) {
  std::vector<uint8_t>& buffer = module.ChunkBuffer();
  if (chunk.size() > buffer.size()) Fail(source + ": larger than the host's settings buffer");
  // std::copy returns the end of the copied bytes, and the rest is zeroed from there so that
  // nothing of a longer earlier chunk remains behind a shorter one.
  std::fill(std::copy(chunk.begin(), chunk.end(), buffer.begin()), buffer.end(), uint8_t{0});
  module.Record().cmdSlot = slot;
  // Set to 1 beforehand because only 0 afterwards counts as accepted; a module that leaves the
  // field alone is taken to have refused.
  module.Record().cmdIndex = 1;
  module.Command(kv::commandRestoreSettings);
  if (module.Record().cmdIndex != 0) Fail(source + ": the module refused the settings");
}

void RestoreSlotSettings(HostedModule& module, int32_t slot, const kv::AssignmentRecord& record,
                         const std::string& source) {
  uint8_t chunk[kv::kSingleAssignmentBytes];
  RestoreSlotChunk(module, slot, std::span(chunk, kv::WriteSingleAssignment(record, chunk)), source);
}

std::vector<uint8_t> ReadFileBytes(const std::string& path, size_t limit) {
  // Allocated at the full limit for reading, then cut to the length actually read.
  std::vector<uint8_t> bytes(limit);
  size_t length = 0;
  kv::PresetStatus status;
  if (!kv::ReadWholeFile(path.c_str(), bytes, length, status)) Fail(path + ": " + status.message);
  bytes.resize(length);
  return bytes;
}

}  // namespace kvhost
