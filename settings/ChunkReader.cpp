#include "settings/ChunkReader.h"

#include <cmath>
#include <cstring>

#include "params/ParamTable.h"
#include "settings/ChunkWords.h"

namespace kv {

namespace {

// A record is word-addressed: word k of the record lies at base + 4k. The
// single-assignment form is a record without its slot word and editor words,
// based 4 bytes before its first word.
class RecordView {
 public:
  RecordView(std::span<const uint8_t> bytes, size_t base) : bytes_(bytes), base_(base) {}
  int32_t operator[](int word) const { return WordAt(bytes_, base_ + 4 * static_cast<size_t>(word)); }

 private:
  std::span<const uint8_t> bytes_;
  size_t base_;
};

// Bit p of the mask tells that parameter p was out of range. A value within range leaves the mask
// alone, so one mask gathers the results of a whole record.
int32_t Clamped(int p, int32_t v, uint64_t& clampedMask) {
  const int32_t c = ClampToRange(p, v);
  if (c != v) clampedMask |= uint64_t{1} << p;
  return c;
}

// Memory words in chunk order from record word `first` on.
void ReadMemory(const RecordView& r, int first, int positions, int32_t* memory, uint64_t& clampedMask) {
  for (int i = 0; i < positions; ++i) {
    const int p = kChunkOrder[i];
    memory[p] = Clamped(p, r[first + i], clampedMask);
  }
}

// Old-scale widths of memory A. The raw words are converted, not the
// clamped ones: a raw 159 means 39. Positions 1..20 hold parameters 1..20.
// A raw width off the old scale (negative, or past 4 x 39 + 4 = 160, which
// would convert beyond the widest width) counts as clamped.
void ConvertWidths(const RecordView& r, int first, AssignmentRecord& out) {
  auto convert = [&](int p) {
    const int32_t raw = r[first + p - 1];
    out.memoryA[p] = ConvertOldWidth(raw);
    const bool offScale = raw < 0 || raw > 4 * Info(p).maximum + 4;
    out.clampedA = (out.clampedA & ~(uint64_t{1} << p)) | uint64_t{offScale} << p;
    out.convertedWidths |= uint64_t{1} << p;
  };
  if (out.memoryA[b2Type] == 1) convert(b2Width);
  convert(b3Width);
  convert(b4Width);
  convert(b5Width);
  if (out.memoryA[b6Type] == 1) convert(b6Width);
}

// Record words 1 up to abSelect (or hq for version 001); returns the number
// of the word after the last one read.
int ReadParameters(const RecordView& r, int version, AssignmentRecord& out) {
  out.hostChannel = r[1];
  out.hostTag = r[2];
  out.bypass = Clamped(bypass, r[3], out.clampedA);
  out.positions = PositionsOf(version);
  ReadMemory(r, 4, out.positions, out.memoryA, out.clampedA);
  if (version < 3) ConvertWidths(r, 4, out);
  // In version 003 hq is word 4 + 33 = 37, memory B fills 38..70 and abSelect is 71, so 72 is
  // returned. Version 001 has 30 positions and ends with hq at word 34, which returns 35.
  int next = 4 + out.positions;
  out.hq = Clamped(hq, r[next++], out.clampedA);
  out.hasMemoryB = version >= 2;
  if (out.hasMemoryB) {
    ReadMemory(r, next, out.positions, out.memoryB, out.clampedB);
    next += out.positions;
    out.abSelect = Clamped(abSelect, r[next++], out.clampedA);
  }
  return next;
}

}  // namespace

int32_t ConvertOldWidth(int32_t v) {
  // Computed in double so that v + 1 cannot overflow at the largest int32_t. For v = 9, x is 1.5
  // and the result 2; for v = 2, x is -0.25 and the result 0.
  const double x = (static_cast<double>(v) + 1.0) * 0.25 - 1.0;
  if (x < 0.0) return 0;
  return ClampToRange(b2Width, static_cast<int32_t>(std::floor(x + 0.5)));
}

int ChunkVersionOf(std::span<const uint8_t> bytes) {
  if (bytes.size() < kChunkHeaderBytes || bytes[kChunkHeaderBytes - 1] != 0) return 0;
  for (int version = 1; version <= kChunkVersionCount; ++version)
    if (std::memcmp(bytes.data(), ChunkHeaderText(version), kChunkHeaderBytes - 1) == 0) return version;
  return 0;
}

ChunkStatus ReadAllAssignments(std::span<const uint8_t> bytes, SettingsChunk& out) {
  out.count = 0;
  const int version = ChunkVersionOf(bytes);
  if (version == 0) return ChunkStatus::badHeader;
  out.version = version;
  const size_t recordBytes = RecordBytes(version);
  uint64_t seen = 0;
  for (size_t offset = kChunkHeaderBytes;; offset += recordBytes) {
    if (offset + 4 > bytes.size()) return ChunkStatus::truncated;
    const RecordView r(bytes, offset);
    const int32_t slot = r[0];
    if (slot == -1) return ChunkStatus::accepted;
    if (slot < 0 || slot >= kChunkRecordLimit || out.count == kChunkRecordLimit) return ChunkStatus::badSlot;
    if (offset + recordBytes > bytes.size()) return ChunkStatus::truncated;
    if ((seen >> slot & 1) != 0) return ChunkStatus::repeatedSlot;
    seen |= uint64_t{1} << slot;
    AssignmentRecord& record = out.records[out.count++];
    record = AssignmentRecord{};
    record.slot = slot;
    const int editorWord = ReadParameters(r, version, record);
    record.editor = {r[editorWord], r[editorWord + 1], r[editorWord + 2], r[editorWord + 3],
                     r[editorWord + 4]};
    record.trackLink = r[editorWord + 5] != 0 ? 1 : 0;
  }
}

ChunkStatus ReadSingleAssignment(std::span<const uint8_t> bytes, AssignmentRecord& out, int& version) {
  version = ChunkVersionOf(bytes);
  if (version == 0) return ChunkStatus::badHeader;
  if (bytes.size() < SingleAssignmentReadBytes(version)) return ChunkStatus::truncated;
  out = AssignmentRecord{};
  ReadParameters(RecordView(bytes, kChunkHeaderBytes - 4), version, out);
  return ChunkStatus::accepted;
}

bool IsSingleAssignmentChunk(std::span<const uint8_t> bytes) {
  const int version = ChunkVersionOf(bytes);
  return version != 0 && bytes.size() == SingleAssignmentBytes(version);
}

const char* ChunkStatusText(ChunkStatus status) {
  switch (status) {
    case ChunkStatus::accepted: return "accepted";
    case ChunkStatus::badHeader: return "not a settings chunk (its header is none of the three header texts)";
    case ChunkStatus::truncated: return "the chunk ends inside an assignment's record or before its end marker";
    case ChunkStatus::badSlot: return "an assignment's slot number is damaged (not 0..63, or more than 64 records)";
    case ChunkStatus::repeatedSlot: return "the chunk holds one slot twice";
  }
  return "damaged";
}

// Two marks are enough: the record's constructor has already put defaults into both memories, and
// reading overwrites just the words the chunk holds.
void CompleteWithDefaults(AssignmentRecord& record) {
  record.positions = kChunkPositions;
  record.hasMemoryB = true;
}

}  // namespace kv
