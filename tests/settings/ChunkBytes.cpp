/*
 * Builds settings chunks for tests by appending to one byte vector that starts as the 32-byte
 * header. Words appends the later values, Memory picks a memory's words in chunk order, and Record
 * and Single wrap the shared parameter words in their own form. The calls return the object, so
 * they chain, and the bytes stand in call order.
 */
#include "tests/settings/ChunkBytes.h"

#include <cstring>

#include "host/FxPlugInInfo.h"

namespace kv::test {

ChunkBytes::ChunkBytes(int v) : bytes(32, 0), version(v) {
  std::memcpy(bytes.data(), ChunkHeaderText(v), 31);
}

ChunkBytes& ChunkBytes::Words(std::initializer_list<int32_t> words) {
  for (int32_t w : words) {
    const auto u = static_cast<uint32_t>(w);
    // Low byte first on any machine: 320 becomes the bytes 40 01 00 00 in hex.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  return *this;
}

ChunkBytes& ChunkBytes::Memory(const int32_t* byParam, int positions) {
  for (int i = 0; i < positions; ++i) Words({byParam[kChunkOrder[i]]});
  return *this;
}

// hostChannel, hostTag, bypass, memory A, hq, then from version 002 on
// memory B and abSelect.
ChunkBytes& ChunkBytes::Parameters(const AssignmentRecord& r) {
  const int positions = version >= 3 ? 33 : 30;
  Words({r.hostChannel, r.hostTag, r.bypass});
  Memory(r.memoryA, positions);
  Words({r.hq});
  if (version >= 2) Memory(r.memoryB, positions).Words({r.abSelect});
  return *this;
}

ChunkBytes& ChunkBytes::Record(const AssignmentRecord& r) {
  Words({r.slot});
  Parameters(r);
  return Words({r.editor.left, r.editor.top, r.editor.width, r.editor.height, r.editor.exists, r.trackLink});
}

ChunkBytes& ChunkBytes::Single(const AssignmentRecord& r) {
  Parameters(r);
  return version >= 3 ? Words({-1}) : *this;
}

std::vector<uint8_t> AllAssignmentsChunk(int version, const std::vector<AssignmentRecord>& records) {
  ChunkBytes chunk(version);
  for (const AssignmentRecord& r : records) chunk.Record(r);
  return chunk.Words({-1}).bytes;
}

std::vector<uint8_t> InHostBuffer(std::vector<uint8_t> bytes) {
  // A longer chunk is cut: 65 version 003 records make 20316 bytes, of which 20004 stay.
  bytes.resize(kChunkBufferBytes, 0);
  return bytes;
}

}  // namespace kv::test
