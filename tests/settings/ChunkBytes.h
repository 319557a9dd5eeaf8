// Settings chunks of any version and form built word by word from the
// layout tables, independently of the module's writer, so tests can state
// old-version fixtures and damaged chunks as plain byte arrays.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "settings/SettingsChunk.h"

namespace kv::test {

class ChunkBytes {
 public:
  // The header of `version`, with its three spaces and zero byte.
  explicit ChunkBytes(int version);
  ChunkBytes& Words(std::initializer_list<int32_t> words);
  // The memory's first `positions` words in chunk order.
  ChunkBytes& Memory(const int32_t* byParam, int positions);
  // One all-assignments record of the chunk's version.
  ChunkBytes& Record(const AssignmentRecord& r);
  // The single-assignment form's words after the header, closed with -1 in
  // version 003 only: 168, 292 or 320 bytes in all.
  ChunkBytes& Single(const AssignmentRecord& r);

  std::vector<uint8_t> bytes;
  int version;

 private:
  ChunkBytes& Parameters(const AssignmentRecord& r);
};

// An all-assignments chunk of `version` with these records and the -1.
std::vector<uint8_t> AllAssignmentsChunk(int version, const std::vector<AssignmentRecord>& records);
// `bytes` padded with zeros to the host's 20004-byte buffer.
std::vector<uint8_t> InHostBuffer(std::vector<uint8_t> bytes);

}  // namespace kv::test
