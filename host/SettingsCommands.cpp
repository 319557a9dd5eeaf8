// commandRestoreSettings and commandWriteSettings: the settings chunk the host keeps in its projects.
//
// A chunk is parsed completely before any slot is touched, so a refused or
// damaged chunk never leaves an assignment half restored; what the reader
// returns is already mended (see settings/ChunkReader.h).
#include <span>

#include "host/Module.h"
#include "instance/AssignmentSettings.h"
#include "settings/ChunkReader.h"
#include "settings/ChunkWriter.h"

namespace kv {

namespace {

std::span<uint8_t> ChunkBufferOf(const FxPlugInInfo& info) {
  auto* data = reinterpret_cast<uint8_t*>(static_cast<std::uintptr_t>(info.chunkBuffer));
  return data == nullptr ? std::span<uint8_t>() : std::span<uint8_t>(data, kChunkBufferBytes);
}

}  // namespace

void Module::RestoreSettings() {
  const int32_t slot = info->cmdSlot;
  const std::span<uint8_t> buffer = ChunkBufferOf(*info);
  info->cmdIndex = 1;
  if (buffer.empty() || (slot != -1 && !IsSlot(slot))) return;

  if (slot != -1) {
    AssignmentRecord r;
    int version = 0;
    if (ReadSingleAssignment(buffer, r, version) != ChunkStatus::accepted) return;
    Assignment& a = slots[slot];
    a.hostTag = r.hostTag;
    RestoreParameters(a, r);
    Apply(slot, -1);
    if (a.activeFlag == 0) ++assignmentCount;
    a.activeFlag = 1;
    info->cmdIndex = 0;
    return;
  }

  SettingsChunk chunk;
  if (ReadAllAssignments(buffer, chunk) != ChunkStatus::accepted) return;
  ResetSlots(-1);
  for (int i = 0; i < chunk.count; ++i) {
    const AssignmentRecord& r = chunk.records[i];
    Assignment& a = slots[r.slot];
    a.memoryB.CopyMemoryWordsFrom(a.stored);  // the defaults the reset left
    a.hostChannel = r.hostChannel;
    a.hostTag = r.hostTag;
    RestoreParameters(a, r);
    Apply(r.slot, -1);
    ++assignmentCount;  // each slot comes once, and the reset freed them all
    a.activeFlag = 1;
    editorPlacement = {r.editor.left, r.editor.top, r.editor.width, r.editor.height};
    trackLink = r.trackLink;
    if (r.editor.exists != 0) ShowEditor(r.slot, 0);
  }
  info->cmdIndex = 0;
}

void Module::WriteSettings() {
  const int32_t slot = info->cmdSlot;
  const std::span<uint8_t> buffer = ChunkBufferOf(*info);
  info->cmdChannel = 0;
  if (assignmentCount == 0 || buffer.empty()) return;

  if (slot != -1) {
    if (!IsSlot(slot) || slots[slot].activeFlag == 0) return;
    info->cmdChannel = static_cast<int32_t>(WriteSingleAssignment(StoredRecord(slots[slot], slot), buffer));
    return;
  }

  // Every record carries the editor's screen rectangle, or zeros while closed.
  EditorWords editorWords;
  if (EditorExists()) {
    const platform::Rect r = platform.WindowScreenRect(editor.window);
    editorWords = {r.left, r.top, r.right - r.left, r.bottom - r.top, 1};
  }
  SettingsChunk chunk;
  for (int s = 0; s < kSlotCount; ++s) {
    if (slots[s].activeFlag == 0) continue;
    AssignmentRecord& r = chunk.records[chunk.count++];
    r = StoredRecord(slots[s], s);
    r.editor = editorWords;
    r.trackLink = trackLink;
  }
  info->cmdChannel = static_cast<int32_t>(
      WriteAllAssignments(std::span<const AssignmentRecord>(chunk.records, static_cast<size_t>(chunk.count)), buffer));
}

}  // namespace kv
