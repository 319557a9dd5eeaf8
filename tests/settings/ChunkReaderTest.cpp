// The chunk as bytes: layout, version tests, old-version conversion, the
// mends of a reader that trusts nothing, and write -> read -> write.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "params/ParamTable.h"
#include "settings/ChunkReader.h"
#include "settings/ChunkWriter.h"
#include "settings/ChunkWords.h"
#include "tests/settings/ChunkBytes.h"

namespace kv {
namespace {

using test::AllAssignmentsChunk;
using test::ChunkBytes;

// A record with every word at a random value of its range.
AssignmentRecord RandomRecord(std::mt19937& rng, int slot) {
  // Both ends of the range can come up. Values stay inside it, so the reader has nothing to mend
  // in these records, which the round trip and the clamp masks below rely on.
  auto pick = [&](int p) {
    return std::uniform_int_distribution<int32_t>(Info(p).minimum, Info(p).maximum)(rng);
  };
  AssignmentRecord r;
  r.slot = slot;
  r.hostChannel = std::uniform_int_distribution<int32_t>(-1, 40)(rng);
  r.hostTag = static_cast<int32_t>(rng());
  r.bypass = pick(bypass);
  r.hq = pick(hq);
  r.abSelect = pick(abSelect);
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) {
    r.memoryA[p] = pick(p);
    r.memoryB[p] = pick(p);
  }
  return r;
}

// The order and offsets are written out by hand: if writer and reader both followed a changed
// kChunkOrder, the round trip could still pass, but this test would fail.
TEST(ChunkLayout, ChunkOrderAndOffsetsAreTheStoredOnes) {
  // Parameter 33 stands between 20 and 21, and 31 before 29. Versions 001 and 002 hold the first
  // 30 positions, so parameters 29, 30 and 32 are the ones they lack.
  const int order[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                       18, 19, 20, 33, 21, 22, 23, 24, 25, 26, 27, 28, 31, 29, 30, 32};
  EXPECT_TRUE(std::equal(std::begin(order), std::end(order), std::begin(kChunkOrder)));

  // The marked words differ from their neighbours where a swap is likely, such as trim with 13 in
  // memory A and 14 in memory B.
  AssignmentRecord r;
  r.slot = 5;
  r.hostChannel = 11;
  r.hostTag = 12;
  r.bypass = 1;
  r.memoryA[trim] = 13;
  r.memoryA[graphRange] = 2;
  r.hq = 1;
  r.memoryB[trim] = 14;
  r.memoryB[graphRange] = 1;
  r.abSelect = 1;
  r.editor = {100, 200, 642, 370, 1};
  r.trackLink = 0;

  std::vector<uint8_t> all(AllAssignmentsBytes(1));
  ASSERT_EQ(WriteAllAssignments(std::span(&r, 1), all), 348u);
  // Memory A starts at byte 48, after the header, slot and three words. graphRange is the last of
  // its 33 positions, so it lies at 48 + 4 * 32 = 176, and hq follows at 180.
  const std::pair<size_t, int32_t> allWords[] = {{32, 5},    {36, 11},  {40, 12},   {44, 1},   {48, 13},
                                                 {176, 2},   {180, 1},  {184, 14},  {312, 1},  {316, 1},
                                                 {320, 100}, {324, 200}, {328, 642}, {332, 370}, {336, 1},
                                                 {340, 0},   {344, -1}};
  for (auto [offset, word] : allWords) EXPECT_EQ(WordAt(all, offset), word) << "byte " << offset;
  EXPECT_EQ(0, std::memcmp(all.data(), "KARVELO EQUALIZER PRESET 003   \0", 32));

  std::vector<uint8_t> single(kSingleAssignmentBytes);
  ASSERT_EQ(WriteSingleAssignment(r, single), 320u);
  // With no slot word each parameter lies 4 bytes earlier than in the other form, and the -1 comes
  // straight after abSelect.
  const std::pair<size_t, int32_t> singleWords[] = {{32, 11}, {36, 12}, {40, 1},  {44, 13}, {172, 2},
                                                    {176, 1}, {180, 14}, {308, 1}, {312, 1}, {316, -1}};
  for (auto [offset, word] : singleWords) EXPECT_EQ(WordAt(single, offset), word) << "byte " << offset;
}

TEST(ChunkHeader, OnlyTheThreeExactTextsAreAccepted) {
  struct Case {
    const char* header;
    int version;
  };
  // The accepted texts are 31 characters long. The one with four spaces has 32, so its last space
  // takes the place of the zero byte.
  const Case cases[] = {
      {"KARVELO EQUALIZER PRESET 001   ", 1}, {"KARVELO EQUALIZER PRESET 002   ", 2},
      {"KARVELO EQUALIZER PRESET 003   ", 3}, {"KARVELO EQUALIZER PRESET 003", 0},
      {"KARVELO EQUALIZER PRESET 003  ", 0},  {"KARVELO EQUALIZER PRESET 004   ", 0},
      {"karvelo equalizer preset 003   ", 0}, {"KARVELO EQUALIZER PRESET 003    ", 0},
      {"", 0},
  };
  auto withHeader = [](std::vector<uint8_t> bytes, const char* header) {
    // Cleared first, so that a shorter text is followed by zeros and not by the rest of the old
    // header.
    std::memset(bytes.data(), 0, 32);
    std::memcpy(bytes.data(), header, std::min<size_t>(std::strlen(header), 32));
    return bytes;
  };
  for (const Case& c : cases) {
    // With no records the body is just the -1, which is the same in every version, so only the
    // header decides the result.
    const std::vector<uint8_t> all = withHeader(AllAssignmentsChunk(3, {}), c.header);
    // The single form's length depends on the version, so an accepted header needs a body of its
    // own version. A refused one gets the body of version 003.
    const std::vector<uint8_t> single =
        withHeader(ChunkBytes(c.version != 0 ? c.version : 3).Single(AssignmentRecord{}).bytes, c.header);
    SettingsChunk chunk;
    AssignmentRecord record;
    int version = -1;
    EXPECT_EQ(ChunkVersionOf(all), c.version) << '"' << c.header << '"';
    EXPECT_EQ(ReadAllAssignments(all, chunk) == ChunkStatus::accepted, c.version != 0) << c.header;
    EXPECT_EQ(ReadSingleAssignment(test::InHostBuffer(single), record, version) == ChunkStatus::accepted,
              c.version != 0)
        << c.header;
  }
}

TEST(ChunkHeader, TheZeroByteAfterTheTextIsPartOfIt) {
  std::vector<uint8_t> bytes = AllAssignmentsChunk(3, {});
  bytes[31] = ' ';
  EXPECT_EQ(ChunkVersionOf(bytes), 0);
  // A span too short to hold the whole header gives version 0 as well.
  EXPECT_EQ(ChunkVersionOf(std::span(bytes).first(31)), 0);
}

TEST(OldWidths, ConvertAboutFourToOne) {
  // The results follow (old - 1) / 4 rounded down and held to 0..39: 8 gives 7 / 4 = 1 and 9 gives
  // 8 / 4 = 2. INT32_MIN is here because subtracting 1 from it before limiting it would overflow.
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},  {1, 0},  {3, 0},  {4, 0},  {5, 1},  {8, 1},
                                               {9, 2},  {12, 2}, {13, 3}, {159, 39}, {160, 39},
                                               {-7, 0}, {INT32_MAX, 39}, {INT32_MIN, 0}};
  for (auto [old, now] : cases) EXPECT_EQ(ConvertOldWidth(old), now) << old;
}

// Memory A of an old record: peak widths converted, a shelf's b2Width kept.
AssignmentRecord OldRecord() {
  AssignmentRecord r;
  r.slot = 3;
  r.hostChannel = 7;
  r.hostTag = 9;
  r.hq = 1;
  r.memoryA[b2Type] = 0;
  r.memoryA[b2Width] = 20;
  r.memoryA[b3Width] = 3;
  r.memoryA[b4Width] = 5;
  r.memoryA[b5Width] = 159;
  r.memoryA[b6Type] = 1;
  r.memoryA[b6Width] = 9;
  r.memoryA[b4Gain] = 100;
  r.memoryB[b3Width] = 3;
  // Over the width's maximum of 39 on purpose: limiting it gives 39, while converting it would
  // give 99 / 4 = 24, so the result shows which of the two was done.
  r.memoryB[b5Width] = 100;
  r.abSelect = 1;
  r.editor = {10, 20, 642, 370, 0};
  r.trackLink = 0;
  return r;
}

// Version 001 has no memory B and no abSelect, so those come back as the defaults and 0. Version
// 002 has both, and its memory B widths are only limited to their range.
TEST(OldVersions, MemoryAWidthsAreConvertedAndMemoryBTakenAsItStands) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    SettingsChunk chunk;
    ASSERT_EQ(ReadAllAssignments(AllAssignmentsChunk(version, {OldRecord()}), chunk), ChunkStatus::accepted);
    ASSERT_EQ(chunk.count, 1);
    const AssignmentRecord& r = chunk.records[0];
    EXPECT_EQ(r.positions, 30);
    EXPECT_EQ(r.memoryA[b2Width], 20);
    EXPECT_EQ(r.memoryA[b3Width], 0);
    EXPECT_EQ(r.memoryA[b4Width], 1);
    EXPECT_EQ(r.memoryA[b5Width], 39);
    EXPECT_EQ(r.memoryA[b6Width], 2);
    EXPECT_EQ(r.memoryA[b4Gain], 100);
    EXPECT_EQ(r.hq, 1);
    EXPECT_EQ(r.editor.left, 10);
    EXPECT_EQ(r.trackLink, 0);
    EXPECT_EQ(r.hasMemoryB, version == 2);
    // Converted, the 3 would have become 0, as it does in memory A.
    EXPECT_EQ(r.memoryB[b3Width], version == 2 ? 3 : Info(b3Width).defaultValue);
    EXPECT_EQ(r.memoryB[b5Width], version == 2 ? 39 : Info(b5Width).defaultValue);
    EXPECT_EQ(r.abSelect, version == 2 ? 1 : 0);

    // The single form converts too.
    AssignmentRecord single;
    int read = 0;
    ASSERT_EQ(ReadSingleAssignment(ChunkBytes(version).Single(OldRecord()).bytes, single, read),
              ChunkStatus::accepted);
    EXPECT_EQ(read, version);
    for (int p : {b2Width, b3Width, b4Width, b5Width, b6Width}) EXPECT_EQ(single.memoryA[p], r.memoryA[p]) << p;
  }
}

// Records that do not end with the end marker, or name a slot twice, are
// refused whole: a reader that stopped early would drop assignments.
TEST(RobustReader, RefusesRecordsThatDoNotEndWithTheEndMarker) {
  std::mt19937 rng(1);
  AssignmentRecord a = RandomRecord(rng, 2), b = RandomRecord(rng, 9), a2 = RandomRecord(rng, 2);
  AssignmentRecord wild = RandomRecord(rng, 4);
  // One word outside its range for each kind of place: both memories, and the words bypass, hq and
  // abSelect that belong to neither. All other words are in range.
  wild.memoryA[b4Freq] = 5000;
  wild.memoryB[b1Mode] = -3;
  wild.bypass = 7;
  wild.hq = -1;
  wild.abSelect = 2;

  std::vector<AssignmentRecord> many;
  // The slots run from 0 to 63 and the 65th record names slot 0 again. The expected status is
  // badSlot, not repeatedSlot, so the record limit answers before the test for repeats.
  for (int i = 0; i < 65; ++i) many.push_back(RandomRecord(rng, i % 64));
  // Puts the word where the slot number of the second record belongs, with a complete record and
  // the -1 after it. A reader that took the word for an end would lose b unnoticed.
  const auto slotWord = [&](int32_t word) {
    return ChunkBytes(3).Record(a).Words({word}).Record(b).Words({-1}).bytes;
  };
  std::vector<uint8_t> cutInRecord = AllAssignmentsChunk(3, {a, b});
  // The header, the whole 312-byte record of a, and the first 100 bytes of b.
  cutInRecord.resize(32 + 312 + 100);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    ChunkStatus status;
  };
  const Case cases[] = {
      {"a slot number of 64", slotWord(64), ChunkStatus::badSlot},
      {"a slot number of -7", slotWord(-7), ChunkStatus::badSlot},
      {"a slot number of INT_MAX", slotWord(INT32_MAX), ChunkStatus::badSlot},
      {"a damaged first slot number", ChunkBytes(3).Words({-2}).Record(b).Words({-1}).bytes, ChunkStatus::badSlot},
      {"a slot given twice", AllAssignmentsChunk(3, {a, b, a2}), ChunkStatus::repeatedSlot},
      {"65 records", AllAssignmentsChunk(3, many), ChunkStatus::badSlot},
      {"no end marker after the last record", ChunkBytes(3).Record(a).bytes, ChunkStatus::truncated},
      {"cut inside a record", cutInRecord, ChunkStatus::truncated},
      {"only the header", ChunkBytes(3).bytes, ChunkStatus::truncated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsChunk chunk;
    EXPECT_EQ(ReadAllAssignments(c.bytes, chunk), c.status);
    // The status may differ here, so only the refusal is tested. The zeros of the padding read as
    // records of slot 0, which then repeats, and the 65 records are cut at 20004 bytes, where slot
    // 0 stands in place of the end marker.
    EXPECT_NE(ReadAllAssignments(test::InHostBuffer(c.bytes), chunk), ChunkStatus::accepted);
  }
  // Without the 65th record the chunk is full but valid: 32 + 64 * 312 + 4 = 20004 bytes, exactly
  // the host's buffer.
  many.pop_back();
  SettingsChunk chunk;
  ASSERT_EQ(ReadAllAssignments(AllAssignmentsChunk(3, many), chunk), ChunkStatus::accepted);
  EXPECT_EQ(chunk.count, 64);

  ASSERT_EQ(ReadAllAssignments(AllAssignmentsChunk(3, {wild}), chunk), ChunkStatus::accepted);
  const AssignmentRecord& r = chunk.records[0];
  EXPECT_EQ(r.memoryA[b4Freq], 364);
  EXPECT_EQ(r.memoryB[b1Mode], 0);
  EXPECT_EQ(r.bypass, 1);
  EXPECT_EQ(r.hq, 0);
  EXPECT_EQ(r.abSelect, 1);
  // Bits are numbered by parameter. The words outside the memories are reported in clampedA, so
  // clampedB has only memory B's own b1Mode.
  EXPECT_EQ(r.clampedA, uint64_t{1} << b4Freq | uint64_t{1} << bypass | uint64_t{1} << hq | uint64_t{1} << abSelect);
  EXPECT_EQ(r.clampedB, uint64_t{1} << b1Mode);
}

// Through the host's buffer the host names the form, and a single chunk is
// read up to its last word: versions 001 and 002 end there (168 and 292
// bytes, no -1), and version 003's closing -1 is written, never read.
TEST(ChunkForms, TheSingleFormIsReadUpToItsLastWordWhateverFollows) {
  for (int version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    const std::vector<uint8_t> single = ChunkBytes(version).Single(OldRecord()).bytes;
    ASSERT_EQ(single.size(), std::vector<size_t>({168, 292, 320})[version - 1]);
    // Read from the exact chunk, as the reference for the reads with other words behind it.
    AssignmentRecord plain;
    int read = 0;
    ASSERT_EQ(ReadSingleAssignment(single, plain, read), ChunkStatus::accepted);
    // For version 003 the word replaces the closing -1, for the older ones it is the first word
    // after the chunk. 0 and 1 could pass for real values, so a reader that went one word too far
    // might not notice.
    for (int32_t following : {-1, 0, 1, 0x5A5A5A5A}) {
      SCOPED_TRACE(following);
      std::vector<uint8_t> bytes(single.begin(), single.begin() + static_cast<std::ptrdiff_t>(
                                                                      SingleAssignmentReadBytes(version)));
      bytes.resize(bytes.size() + 4);
      PutWord(bytes, bytes.size() - 4, following);
      AssignmentRecord record;
      ASSERT_EQ(ReadSingleAssignment(test::InHostBuffer(bytes), record, read), ChunkStatus::accepted);
      EXPECT_EQ(read, version);
      EXPECT_EQ(std::memcmp(record.memoryA, plain.memoryA, sizeof plain.memoryA), 0);
      EXPECT_EQ(std::memcmp(record.memoryB, plain.memoryB, sizeof plain.memoryB), 0);
      EXPECT_EQ(record.hq, 1);
      EXPECT_EQ(record.abSelect, version >= 2 ? 1 : 0);
    }
    AssignmentRecord untouched = OldRecord();
    // One byte less than the reader needs is refused, so the last word is never read in part.
    EXPECT_EQ(ReadSingleAssignment(std::span(single).first(SingleAssignmentReadBytes(version) - 1), untouched, read),
              ChunkStatus::truncated);
    EXPECT_EQ(untouched.hostTag, OldRecord().hostTag);
  }
}

// A file has no slot to name its form: its length does, and the lengths of
// the two forms never coincide within a version.
TEST(ChunkForms, AFileIsToldByItsLength) {
  std::mt19937 rng(5);
  std::vector<AssignmentRecord> records;
  for (int i = 0; i < kChunkRecordLimit; ++i) records.push_back(RandomRecord(rng, i));
  for (int version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    std::vector<uint8_t> single = ChunkBytes(version).Single(OldRecord()).bytes;
    EXPECT_TRUE(IsSingleAssignmentChunk(single));
    // A single chunk's length falls between those for no record and for one: 168 between 36 and
    // 200, 292 between 36 and 324, 320 between 36 and 348.
    for (int n = 0; n <= kChunkRecordLimit; ++n) {
      const std::vector<uint8_t> all =
          AllAssignmentsChunk(version, {records.begin(), records.begin() + n});
      ASSERT_EQ(all.size(), 36 + RecordBytes(version) * static_cast<size_t>(n));
      EXPECT_FALSE(IsSingleAssignmentChunk(all)) << n;
    }
    // The length must match exactly, so one byte less or more is no single chunk.
    EXPECT_FALSE(IsSingleAssignmentChunk(std::span(single).first(single.size() - 1)));
    single.push_back(0);
    EXPECT_FALSE(IsSingleAssignmentChunk(single));
  }
}

TEST(ChunkRoundTrip, WriteReadWriteGivesTheSameBytes) {
  std::mt19937 rng(7);
  for (int count : {0, 2, 64}) {
    SCOPED_TRACE(count);
    std::vector<AssignmentRecord> records;
    for (int i = 0; i < count; ++i) {
      // 37 is odd, so the slots do not repeat within 64 records. They come out of order, 5, 42, 15
      // and so on, and a reader that sorted them would change the bytes.
      records.push_back(RandomRecord(rng, (i * 37 + 5) % 64));
      // A negative left edge has to survive the trip as a signed word.
      records.back().editor = {-5, 30, 642, 370, 1};
    }
    std::vector<uint8_t> first(AllAssignmentsBytes(count)), second(first.size());
    ASSERT_EQ(WriteAllAssignments(records, first), first.size());
    SettingsChunk chunk;
    ASSERT_EQ(ReadAllAssignments(first, chunk), ChunkStatus::accepted);
    ASSERT_EQ(chunk.count, count);
    ASSERT_EQ(WriteAllAssignments(std::span(chunk.records, static_cast<size_t>(count)), second), second.size());
    EXPECT_EQ(first, second);
  }
  // Two records need 36 + 2 * 312 = 660 bytes and the buffer has 659. The writer must return 0
  // before it stores anything, which the unchanged fill bytes show.
  std::vector<uint8_t> tooSmall(AllAssignmentsBytes(2) - 1, 0xAB);
  EXPECT_EQ(WriteAllAssignments(std::vector<AssignmentRecord>(2), tooSmall), 0u);
  EXPECT_EQ(tooSmall, std::vector<uint8_t>(tooSmall.size(), 0xAB));
}

}  // namespace
}  // namespace kv
