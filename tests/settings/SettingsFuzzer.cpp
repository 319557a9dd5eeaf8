// libFuzzer target over the settings readers: any bytes as an
// all-assignments chunk, a single-assignment chunk and a preset file, and as
// the host's buffer for the module's own commandRestoreSettings. An accepted input must
// give words within their ranges, be read as the form it was written in, and
// survive write -> read -> write unchanged; a refused one changes nothing.
#include <cstdint>
#include <cstring>
#include <span>

#include "params/ParamTable.h"
#include "settings/ChunkReader.h"
#include "settings/ChunkWriter.h"
#include "settings/PresetFile.h"
#include "settings/PresetText.h"
#include "tests/settings/ModuleRestoreFuzz.h"

namespace {

using namespace kv;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckInRange(const AssignmentRecord& r) {
  Check(ClampToRange(bypass, r.bypass) == r.bypass && ClampToRange(hq, r.hq) == r.hq &&
        ClampToRange(abSelect, r.abSelect) == r.abSelect);
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p)
    Check(ClampToRange(p, r.memoryA[p]) == r.memoryA[p] && ClampToRange(p, r.memoryB[p]) == r.memoryB[p]);
}

SettingsChunk chunk, again;
uint8_t first[AllAssignmentsBytes(kChunkRecordLimit)], second[sizeof first];

// The words a reader fills, compared one by one.
bool SameRecord(const AssignmentRecord& a, const AssignmentRecord& b) {
  return a.hostChannel == b.hostChannel && a.hostTag == b.hostTag && a.bypass == b.bypass && a.hq == b.hq &&
         a.abSelect == b.abSelect && std::memcmp(a.memoryA, b.memoryA, sizeof a.memoryA) == 0 &&
         std::memcmp(a.memoryB, b.memoryB, sizeof a.memoryB) == 0;
}

// Not 0 and not a default: a reader that touches it shows.
AssignmentRecord Marked() {
  AssignmentRecord r;
  r.hostTag = 12345;
  r.memoryA[b4Gain] = 101;
  r.memoryB[trim] = 7;
  return r;
}

// A file's length names its form: a whole chunk of all assignments never has
// the length of a single one.
void CheckNotSingle(std::span<const uint8_t> all) { Check(!IsSingleAssignmentChunk(all)); }

void AllAssignments(std::span<const uint8_t> bytes) {
  if (ReadAllAssignments(bytes, chunk) != ChunkStatus::accepted) return;
  Check(chunk.count >= 0 && chunk.count <= kChunkRecordLimit);
  for (int i = 0; i < chunk.count; ++i) {
    Check(chunk.records[i].slot >= 0 && chunk.records[i].slot < kChunkRecordLimit);
    for (int j = 0; j < i; ++j) Check(chunk.records[j].slot != chunk.records[i].slot);
    CheckInRange(chunk.records[i]);
  }
  const std::span<const AssignmentRecord> records(chunk.records, static_cast<size_t>(chunk.count));
  const size_t length = WriteAllAssignments(records, first);
  Check(length == AllAssignmentsBytes(chunk.count));
  Check(ReadAllAssignments(std::span(first, length), again) == ChunkStatus::accepted && again.count == chunk.count);
  Check(WriteAllAssignments(std::span<const AssignmentRecord>(again.records, static_cast<size_t>(again.count)),
                            second) == length);
  Check(std::memcmp(first, second, length) == 0);
  CheckNotSingle(std::span(first, length));
}

void SingleAssignment(std::span<const uint8_t> bytes) {
  AssignmentRecord r = Marked(), back;
  int version = 0;
  if (ReadSingleAssignment(bytes, r, version) != ChunkStatus::accepted) {
    Check(SameRecord(r, Marked()));
    return;
  }
  CheckInRange(r);
  Check(WriteSingleAssignment(r, first) == kSingleAssignmentBytes);
  Check(ReadSingleAssignment(std::span(first, kSingleAssignmentBytes), back, version) == ChunkStatus::accepted);
  Check(WriteSingleAssignment(back, second) == kSingleAssignmentBytes);
  Check(std::memcmp(first, second, kSingleAssignmentBytes) == 0);
  Check(IsSingleAssignmentChunk(std::span(first, kSingleAssignmentBytes)));
  // A single chunk is no chunk of all assignments with a record in it.
  Check(ReadAllAssignments(std::span(first, kSingleAssignmentBytes), again) != ChunkStatus::accepted ||
        again.count == 0);
}

void Preset(std::span<const uint8_t> bytes) {
  AssignmentRecord r = Marked(), back;
  int version = 0;
  PresetStatus status;
  if (!ParsePreset(bytes, r, version, status)) {
    Check(std::strncmp(status.message, kImproperPresetFormat, std::strlen(kImproperPresetFormat)) == 0);
    Check(SameRecord(r, Marked()));
    return;
  }
  CheckInRange(r);
  // A binary preset is taken only with every word inside its table.
  Check(version == 0 || (r.clampedA == 0 && r.clampedB == 0));
  static char text[4096], text2[4096];
  const size_t length = FormatPresetText(r, text);
  Check(length > 0);
  const std::span<const uint8_t> written(reinterpret_cast<const uint8_t*>(text), length);
  Check(ParsePresetText(written, back, status));
  Check(FormatPresetText(back, text2) == length && std::memcmp(text, text2, length) == 0);
  // Cut short, the text is refused, but for the cut that leaves what builds
  // before the closing line "end\n" wrote.
  const size_t cut = bytes.size() % length;
  back = Marked();
  Check(ParsePresetText(written.first(cut), back, status) == (cut == length - 4));
  Check(cut == length - 4 || SameRecord(back, Marked()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kPresetWorkBytes) return 0;
  const std::span<const uint8_t> bytes(data, size);
  AllAssignments(bytes);
  SingleAssignment(bytes);
  Preset(bytes);
  kv::fuzz::FuzzModuleRestore(bytes);
  return 0;
}
