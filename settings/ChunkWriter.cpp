/*
 * Lays assignment records out as version 003 bytes, the counterpart of the chunk reader. Each form
 * checks the room first, then writes the header, lets a WordCursor advance four bytes per word
 * through PutParameters, and closes with -1.
 */
#include "settings/ChunkWriter.h"

#include <cstring>

#include "settings/ChunkWords.h"

namespace kv {

namespace {

// Writes word after word from a byte offset on.
class WordCursor {
 public:
  WordCursor(std::span<uint8_t> bytes, size_t offset) : bytes_(bytes), offset_(offset) {}
  void Put(int32_t v) {
    PutWord(bytes_, offset_, v);
    offset_ += 4;
  }
  void PutMemory(const int32_t* memory) {
    // Follows the same order table as the reader and writes all 33 positions, whatever the
    // record's own positions says.
    for (int p : kChunkOrder) Put(memory[p]);
  }

 private:
  std::span<uint8_t> bytes_;
  size_t offset_;
};

void PutHeader(std::span<uint8_t> out) {
  std::memcpy(out.data(), ChunkHeaderText(kNewestChunkVersion), kChunkHeaderBytes - 1);
  out[kChunkHeaderBytes - 1] = 0;
}

// Record words 1 to abSelect, the part both forms share.
void PutParameters(WordCursor& w, const AssignmentRecord& r) {
  w.Put(r.hostChannel);
  w.Put(r.hostTag);
  w.Put(r.bypass);
  w.PutMemory(r.memoryA);
  w.Put(r.hq);
  w.PutMemory(r.memoryB);
  w.Put(r.abSelect);
}

}  // namespace

// Slots must be distinct and within 0..63, with at most 64 records, or ReadAllAssignments refuses
// the result. Two records take 32 + 2 x 312 + 4 = 660 bytes.
size_t WriteAllAssignments(std::span<const AssignmentRecord> records, std::span<uint8_t> out) {
  const size_t length = AllAssignmentsBytes(static_cast<int>(records.size()));
  if (out.size() < length) return 0;
  PutHeader(out);
  WordCursor w(out, kChunkHeaderBytes);
  for (const AssignmentRecord& r : records) {
    w.Put(r.slot);
    PutParameters(w, r);
    w.Put(r.editor.left);
    w.Put(r.editor.top);
    w.Put(r.editor.width);
    w.Put(r.editor.height);
    w.Put(r.editor.exists);
    w.Put(r.trackLink);
  }
  w.Put(-1);
  return length;
}

size_t WriteSingleAssignment(const AssignmentRecord& record, std::span<uint8_t> out) {
  if (out.size() < kSingleAssignmentBytes) return 0;
  PutHeader(out);
  WordCursor w(out, kChunkHeaderBytes);
  PutParameters(w, record);
  w.Put(-1);
  return kSingleAssignmentBytes;
}

}  // namespace kv
