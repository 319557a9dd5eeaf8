// The settings chunk the host keeps in its projects, as plain data.
//
// A chunk is a 32-byte header (28 characters, three spaces, a zero byte)
// followed by little-endian signed 32-bit words. It comes in two forms: every
// active assignment with the editor's placement and the track-link switch
// (one record per assignment, then -1), or one assignment's parameters. The
// A/B memories are stored in "chunk order", which is not parameter order;
// versions 001 and 002 hold only its first 30 positions.
//
// Reading and writing are pure functions over byte spans (ChunkReader.h,
// ChunkWriter.h); applying a chunk to the assignments is the host's job.
#pragma once

#include <cstddef>
#include <cstdint>

#include "params/ParamBlock.h"

namespace kv {

constexpr int kChunkVersionCount = 3;  // 001, 002 and 003
constexpr int kNewestChunkVersion = 3;
constexpr size_t kChunkHeaderBytes = 32;
constexpr int kChunkRecordLimit = 64;

// The header text of version 1..3 (31 characters; the zero byte follows).
const char* ChunkHeaderText(int version);

// Chunk-order positions: memory words by position, and how many a version holds.
constexpr int kChunkPositions = 33;
constexpr int kOldChunkPositions = 30;
extern const int kChunkOrder[kChunkPositions];
inline int PositionsOf(int version) { return version >= 3 ? kChunkPositions : kOldChunkPositions; }

// Record sizes of the all-assignments form, in bytes: 41, 72 and 78 words.
size_t RecordBytes(int version);
constexpr size_t AllAssignmentsBytes(int records) { return kChunkHeaderBytes + 312 * records + 4; }
constexpr size_t kSingleAssignmentBytes = 320;
// Bytes of the single-assignment form up to its last word: 168, 292, 316.
size_t SingleAssignmentReadBytes(int version);
// The whole single-assignment form: version 003 closes it with -1 (320
// bytes), versions 001 and 002 end after their last word (168, 292).
size_t SingleAssignmentBytes(int version);

// The editor words every all-assignments record carries.
struct EditorWords {
  int32_t left = 0, top = 0, width = 0, height = 0;
  int32_t exists = 0;  // 1 when an editor window existed at writing time
};

// One assignment as a chunk holds it. Memories are indexed by parameter
// number (words 1..33); a word the chunk does not hold keeps its default, and
// `positions` / `hasMemoryB` tell which words the chunk held.
struct AssignmentRecord {
  int32_t slot = -1;  // the all-assignments form only
  int32_t hostChannel = -1;
  int32_t hostTag = 4;
  int32_t bypass = 0;
  int positions = kChunkPositions;
  int32_t memoryA[kParamCount] = {};
  int32_t hq = 0;
  bool hasMemoryB = true;  // false for version 001
  int32_t memoryB[kParamCount] = {};
  int32_t abSelect = 0;
  EditorWords editor;
  int32_t trackLink = 1;

  // What reading changed, by parameter number: words clamped into their
  // range (bypass, hq and abSelect count in clampedA as words 0, 34, 35), and
  // widths converted from the scale of versions 001 and 002.
  uint64_t clampedA = 0, clampedB = 0, convertedWidths = 0;

  AssignmentRecord();  // every word at its default
  // The memory that abSelect names: the stored block's words 1..33.
  int32_t* ActiveMemory() { return abSelect != 0 ? memoryB : memoryA; }
};

// An all-assignments chunk: its records in chunk order, each slot once.
struct SettingsChunk {
  int version = kNewestChunkVersion;
  int count = 0;
  AssignmentRecord records[kChunkRecordLimit];
};

}  // namespace kv
