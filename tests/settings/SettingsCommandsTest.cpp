// commandRestoreSettings and commandWriteSettings on a module driven by a fake host.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "params/ParamTable.h"
#include "settings/ChunkReader.h"
#include "settings/ChunkWords.h"
#include "tests/fixtures/FakeHost.h"
#include "tests/settings/ChunkBytes.h"

namespace kv {
namespace {

using test::AllAssignmentsChunk;
using test::ChunkBytes;
using test::FakeHost;
using test::InHostBuffer;

// Everything the two settings commands may change, as one comparable list.
std::vector<int32_t> Snapshot(Module& m) {
  std::vector<int32_t> s = {m.assignmentCount, m.trackLink, m.editorPlacement.left, m.editorPlacement.top,
                            m.editorPlacement.width, m.editorPlacement.height};
  // Free slots are included, so a command that wrote into a slot it should not touch is caught as
  // well.
  for (Assignment& a : m.slots) {
    s.insert(s.end(), {a.activeFlag, a.hostChannel, a.hostTag});
    for (const ParamBlock* b : {&a.live, &a.stored, &a.previous, &a.memoryA, &a.memoryB})
      for (int p = 0; p < kParamCount; ++p) s.push_back(b->Get(p));
  }
  return s;
}

// Puts the chunk into the fake host's buffer and returns the command's answer: 0 for restored, 1
// for refused. The -7 set beforehand is neither, so a command that gives no answer fails the test.
int32_t Restore(FakeHost& host, const std::vector<uint8_t>& chunk, int32_t slot) {
  std::vector<uint8_t> buffer = InHostBuffer(chunk);
  std::copy(buffer.begin(), buffer.end(), host.chunk().begin());
  host.record().cmdIndex = -7;
  host.Command(commandRestoreSettings, slot);
  return host.record().cmdIndex;
}

// Returns the length the module reports in cmdChannel, 0 when there is nothing to write. The -7
// shows whether the module answered at all.
int32_t Write(FakeHost& host, int32_t slot) {
  host.record().cmdChannel = -7;
  host.Command(commandWriteSettings, slot);
  return host.record().cmdChannel;
}

std::vector<uint8_t> Written(FakeHost& host, int32_t slot) {
  const int32_t length = Write(host, slot);
  // An unanswered -7 gives an empty vector here and not a range that ends before it begins.
  return std::vector<uint8_t>(host.chunk().begin(), host.chunk().begin() + std::max(length, 0));
}

int32_t WordOf(FakeHost& host, size_t offset) { return WordAt(host.chunk(), offset); }

// The record of the old-version tests: peak widths on the old scale, a
// shelf's b2Width, memory B and abSelect 1 for the versions that hold them.
AssignmentRecord OldRecord() {
  AssignmentRecord r;
  r.slot = 3;
  r.hostChannel = 7;
  r.hostTag = 9;
  r.hq = 1;
  r.memoryA[b2Width] = 20;  // b2Type 0: a shelf, kept
  r.memoryA[b3Width] = 3;
  r.memoryA[b5Width] = 5;
  // With this type b6Width is converted, 159 to 39, while the shelf's b2Width of 20 is kept.
  r.memoryA[b6Type] = 1;
  r.memoryA[b6Width] = 159;
  r.memoryA[b4Mode] = modeLR;
  // The same number as in memory A, so a test can see that version 002 converts one memory and not
  // the other.
  r.memoryB[b3Width] = 3;
  // Only memory B has this gain, so a live b4Gain of 100 shows that memory B was the one loaded.
  r.memoryB[b4Gain] = 100;
  r.abSelect = 1;
  r.editor = {10, 20, 642, 370, 0};
  // A new module has trackLink 1, so a 0 after a restore must have come from the chunk.
  r.trackLink = 0;
  return r;
}

// Compares the memory words alone; the block's other parameters are not looked at.
bool MemoryWordsEqual(const ParamBlock& b, const int32_t* words) {
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p)
    if (b.Get(p) != words[p]) return false;
  return true;
}

TEST(WriteSettings, AllAssignmentsOfSlotsZeroAndFiveWithTheEditorClosed) {
  FakeHost host;
  // Channels 10 to 15 take slots 0 to 5. Removing 1 to 4 leaves channel 10 in slot 0 and 15 in
  // slot 5, with a gap between them.
  for (int channel = 10; channel < 16; ++channel) host.Create(channel);
  for (int slot = 1; slot <= 4; ++slot) host.Command(commandRemove, slot);
  // 32 bytes of header, two records of 312 and the end marker of 4 make 660.
  ASSERT_EQ(Write(host, -1), 660);
  EXPECT_EQ(WordOf(host, 32), 0);
  EXPECT_EQ(WordOf(host, 36), 10);
  // Records lie one after another without room for free slots; the first word of each says which
  // slot it belongs to.
  EXPECT_EQ(WordOf(host, 32 + 312), 5);
  EXPECT_EQ(WordOf(host, 36 + 312), 15);
  for (size_t record : {32u, 32u + 312u}) {
    // These are the five editor words, zero while the editor is closed. Word 77 at byte 308 is the
    // record's last.
    for (size_t word = 72; word <= 76; ++word) EXPECT_EQ(WordOf(host, record + 4 * word), 0) << word;
    EXPECT_EQ(WordOf(host, record + 4 * 77), 1);  // trackLink
  }
  EXPECT_EQ(WordOf(host, 656), -1);
}

TEST(WriteSettings, RefreshesTheActiveMemoryFromTheStoredBlockFirst) {
  FakeHost host;
  const int32_t slot = host.Create(2);
  Assignment& a = host.module().slots[slot];
  // abSelect 1 makes memory B the active one, so the stored block's gain of 100 has to replace B's
  // 90 before the chunk is written, while A's 80 is left alone. Three different gains show which
  // block each word came from.
  a.stored.Set(b4Gain, 100);
  a.stored.Set(abSelect, 1);
  a.memoryA.Set(b4Gain, 80);
  a.memoryB.Set(b4Gain, 90);
  // The single form: 316 bytes up to and including abSelect, then the closing -1.
  ASSERT_EQ(Write(host, slot), 320);
  // b4Gain is chunk position 10 of either memory.
  EXPECT_EQ(WordOf(host, 180 + 4 * 9), 100);
  EXPECT_EQ(WordOf(host, 44 + 4 * 9), 80);  // memory A keeps its own
  EXPECT_EQ(WordOf(host, 312), 1);
  EXPECT_EQ(WordOf(host, 316), -1);
  // The refresh changes the module's own memory B, not just the bytes written.
  EXPECT_EQ(a.memoryB.Get(b4Gain), 100);
  EXPECT_EQ(a.memoryA.Get(b4Gain), 80);
}

TEST(WriteSettings, WritesNothingWithoutAnAssignmentToWrite) {
  struct Case {
    const char* what;
    bool create;
    int32_t slot;
  };
  // The one assignment is in slot 0, so slot 1 is free. 64 is the first number past the slots, and
  // -2 shows that only -1, not every negative number, means all.
  const Case cases[] = {{"no assignment, all", false, -1}, {"no assignment, slot 0", false, 0},
                        {"a free slot", true, 1},          {"slot 64", true, 64},
                        {"slot -2", true, -2},             {"slot 1000", true, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHost host;
    if (c.create) host.Create(0);
    // A filled buffer shows a write of zeros too, which an empty one would hide.
    std::fill(host.chunk().begin(), host.chunk().end(), uint8_t{0xAB});
    const std::vector<int32_t> before = Snapshot(host.module());
    EXPECT_EQ(Write(host, c.slot), 0);
    EXPECT_TRUE(std::all_of(host.chunk().begin(), host.chunk().end(), [](uint8_t b) { return b == 0xAB; }));
    EXPECT_EQ(Snapshot(host.module()), before);
  }
}

// Refused chunks change nothing. One damaged word must not cost the project
// its assignments, and a cut chunk of all assignments is not taken for the
// single form with every word shifted.
TEST(RestoreSettings, RefusesBadSlotsHeadersAndRecordsChangingNothing) {
  std::vector<uint8_t> noSpaces = AllAssignmentsChunk(3, {OldRecord()});
  // Clears the three spaces after the version number, bytes 28 to 30 of the header.
  noSpaces[28] = noSpaces[29] = noSpaces[30] = 0;
  AssignmentRecord first = OldRecord(), second = OldRecord();
  second.slot = 6;
  const std::vector<uint8_t> good = AllAssignmentsChunk(3, {first, second});
  // Works on a fresh copy, so each case has exactly one damaged word.
  auto withWord = [&](size_t offset, int32_t word) {
    std::vector<uint8_t> bytes = good;
    PutWord(bytes, offset, word);
    return bytes;
  };
  // The slot is the first word of a record, so the second record's lies at 32 + 312 = 344; the end
  // marker follows that record at 656.
  const size_t secondSlot = 32 + 312;
  struct Case {
    const char* what;
    std::vector<uint8_t> chunk;
    int32_t slot;
  };
  const Case cases[] = {
      {"slot 64", good, 64},
      {"slot -2", good, -2},
      {"slot 1000", good, 1000},
      {"no trailing spaces, all", noSpaces, -1},
      {"no trailing spaces, slot", noSpaces, 0},
      {"first slot 64", withWord(32, 64), -1},
      {"first slot -7", withWord(32, -7), -1},
      {"first slot INT_MAX", withWord(32, INT32_MAX), -1},
      {"second slot 64", withWord(secondSlot, 64), -1},
      {"a slot twice", withWord(secondSlot, first.slot), -1},
      {"end marker damaged", withWord(secondSlot + 312, 0x7FFF), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new host for each case, with two assignments that a restore begun and then given up would
    // disturb.
    FakeHost host;
    host.Create(4);
    host.Create(5);
    const std::vector<int32_t> before = Snapshot(host.module());
    EXPECT_EQ(Restore(host, c.chunk, c.slot), 1);
    EXPECT_EQ(Snapshot(host.module()), before);
  }
}

TEST(RestoreSettings, Version001ConvertsWidthsAndLeavesMemoryBAtDefaults) {
  FakeHost host;
  host.Create(4);
  host.Create(5);
  // The two assignments made above are not in the chunk. Restoring all replaces everything, so
  // they must be gone afterwards and only slot 3 be active.
  ASSERT_EQ(Restore(host, AllAssignmentsChunk(1, {OldRecord()}), -1), 0);
  Module& m = host.module();
  EXPECT_EQ(m.assignmentCount, 1);
  for (int s = 0; s < kSlotCount; ++s) EXPECT_EQ(m.slots[s].activeFlag, s == 3 ? 1 : 0) << s;
  const Assignment& a = m.slots[3];
  EXPECT_EQ(a.hostChannel, 7);
  EXPECT_EQ(a.hostTag, 9);
  // Without a memory B in the chunk, memory A is the active one, and the stored and live blocks
  // must hold its converted values.
  for (const ParamBlock* b : {&a.stored, &a.live, &a.memoryA}) {
    EXPECT_EQ(b->Get(b2Width), 20);
    // On the old scale 3 becomes 0, 5 becomes 1 and 159 becomes 39.
    EXPECT_EQ(b->Get(b3Width), 0);
    EXPECT_EQ(b->Get(b5Width), 1);
    EXPECT_EQ(b->Get(b6Width), 39);
    EXPECT_EQ(b->Get(b4Mode), modeLR);
  }
  // OldRecord sets values in memory B and abSelect 1, but a version 001 chunk has no place for
  // them. Restoring all therefore gives the defaults and abSelect 0.
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) EXPECT_EQ(a.memoryB.Get(p), Info(p).defaultValue) << p;
  EXPECT_EQ(a.stored.Get(abSelect), 0);
  EXPECT_EQ(a.live.Get(hq), 1);
  EXPECT_EQ(m.editorPlacement.width, 642);
  EXPECT_EQ(m.editorPlacement.left, 10);
  EXPECT_EQ(m.trackLink, 0);
}

TEST(RestoreSettings, Version002WithABSelect1LoadsMemoryBAsItStands) {
  FakeHost host;
  ASSERT_EQ(Restore(host, AllAssignmentsChunk(2, {OldRecord()}), -1), 0);
  const Assignment& a = host.module().slots[3];
  EXPECT_EQ(a.memoryA.Get(b3Width), 0);  // converted
  EXPECT_EQ(a.memoryB.Get(b3Width), 3);  // not
  // The live block takes the width from memory B, so it holds the unconverted 3.
  EXPECT_EQ(a.live.Get(b3Width), 3);
  EXPECT_EQ(a.live.Get(b4Gain), 100);
  EXPECT_EQ(a.live.Get(abSelect), 1);
  for (int p = 0; p < kParamCount; ++p) EXPECT_EQ(a.live.Get(p), a.stored.Get(p)) << p;
}

TEST(RestoreSettings, Version003WithABSelect1PutsMemoryBIntoTheLiveBlock) {
  std::mt19937 rng(3);
  AssignmentRecord r;
  r.slot = 12;
  // Each memory gets its own random words, so a restore that mixed up A and B would be seen.
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) {
    r.memoryA[p] = std::uniform_int_distribution<int32_t>(Info(p).minimum, Info(p).maximum)(rng);
    r.memoryB[p] = std::uniform_int_distribution<int32_t>(Info(p).minimum, Info(p).maximum)(rng);
  }
  r.abSelect = 1;
  FakeHost host;
  ASSERT_EQ(Restore(host, AllAssignmentsChunk(3, {r}), -1), 0);
  const Assignment& a = host.module().slots[12];
  // With abSelect 1 the live block must equal memory B, and both memories must still arrive in
  // their own places.
  EXPECT_TRUE(MemoryWordsEqual(a.live, r.memoryB));
  EXPECT_TRUE(MemoryWordsEqual(a.memoryA, r.memoryA));
  EXPECT_TRUE(MemoryWordsEqual(a.memoryB, r.memoryB));
}

TEST(RestoreSettings, SingleFormIntoAnActiveAndAFreeSlot) {
  FakeHost host;
  const int32_t active = host.Create(5);
  AssignmentRecord r = OldRecord();
  r.hostChannel = 30;  // written, never read back
  r.hostTag = 77;
  const std::vector<uint8_t> chunk = ChunkBytes(3).Single(r).bytes;
  Module& m = host.module();

  ASSERT_EQ(Restore(host, chunk, active), 0);
  EXPECT_EQ(m.assignmentCount, 1);
  // An active slot keeps the channel the host gave it and takes only the tag from the chunk; the
  // record's channel 30 must not appear.
  EXPECT_EQ(m.slots[active].hostChannel, 5);
  EXPECT_EQ(m.slots[active].hostTag, 77);
  EXPECT_EQ(m.slots[active].live.Get(b4Gain), 100);  // abSelect 1: memory B

  // A free slot is made active by the single form. No channel is known for it, so hostChannel is
  // -1.
  ASSERT_EQ(Restore(host, chunk, 7), 0);
  EXPECT_EQ(m.assignmentCount, 2);
  EXPECT_EQ(m.slots[7].activeFlag, 1);
  EXPECT_EQ(m.slots[7].hostChannel, -1);
  EXPECT_EQ(m.trackLink, 1);  // the single form leaves the editor words alone
  EXPECT_EQ(m.editorPlacement.width, 0);
}

TEST(RestoreSettings, SingleFormOfVersion001ConvertsAndKeepsMemoryB) {
  FakeHost host;
  const int32_t slot = host.Create(5);
  Assignment& a = host.module().slots[slot];
  // Values the chunk cannot hold. The single form of version 001 must keep them, unlike the form
  // for all assignments, which sets memory B to its defaults.
  a.memoryB.Set(b4Gain, 33);
  a.stored.Set(abSelect, 1);
  ASSERT_EQ(Restore(host, ChunkBytes(1).Single(OldRecord()).bytes, slot), 0);
  EXPECT_EQ(a.memoryA.Get(b3Width), 0);
  EXPECT_EQ(a.memoryA.Get(b6Width), 39);
  EXPECT_EQ(a.memoryB.Get(b4Gain), 33);
  EXPECT_EQ(a.stored.Get(abSelect), 1);
  EXPECT_EQ(host.module().assignmentCount, 1);
}

// cmdSlot names the form. Hosts keep single chunks of every version in
// their projects: 001 and 002 end after their last word with no -1, and
// 003's closing -1 is not read, so whatever the buffer holds after the last
// word, the chunk restores.
TEST(RestoreSettings, SingleChunksOfEveryVersionRestoreWhateverFollowsTheirLastWord) {
  for (int version : {1, 2, 3}) {
    for (int32_t following : {-1, 0, 0x5A5A5A5A}) {
      SCOPED_TRACE(testing::Message() << "version " << version << ", then " << following);
      std::vector<uint8_t> chunk = ChunkBytes(version).Single(OldRecord()).bytes;
      // Cuts or extends the chunk to one word past what is read. For 003 that word is the closing
      // -1, now overwritten; for 001 and 002 it is new.
      chunk.resize(SingleAssignmentReadBytes(version) + 4);
      PutWord(chunk, SingleAssignmentReadBytes(version), following);
      FakeHost host;
      host.Create(4);
      const int32_t slot = host.Create(5);
      ASSERT_EQ(Restore(host, chunk, slot), 0);
      const Assignment& a = host.module().slots[slot];
      EXPECT_EQ(a.hostChannel, 5);
      EXPECT_EQ(a.hostTag, 9);
      EXPECT_EQ(a.memoryA.Get(b4Mode), modeLR);
      // Only version 003 already holds widths on the present scale, so its 3 stays as it is.
      EXPECT_EQ(a.memoryA.Get(b3Width), version < 3 ? 0 : 3) << "old widths converted";
      EXPECT_EQ(a.live.Get(hq), 1);
      EXPECT_EQ(a.live.Get(b4Gain), version >= 2 ? 100 : Info(b4Gain).defaultValue) << "memory B when 002, 003";
    }
  }
}

TEST(SettingsRoundTrip, WriteReadWriteThroughTheModuleGivesTheSameBytes) {
  std::mt19937 rng(11);
  // A few assignments, and then every slot in use, which gives the longest chunk.
  for (int count : {2, 64}) {
    SCOPED_TRACE(count);
    FakeHost first;
    for (int i = 0; i < count; ++i) {
      const int32_t slot = first.Create(i);
      AssignmentRecord r;
      for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) {
        r.memoryA[p] = std::uniform_int_distribution<int32_t>(Info(p).minimum, Info(p).maximum)(rng);
        r.memoryB[p] = std::uniform_int_distribution<int32_t>(Info(p).minimum, Info(p).maximum)(rng);
      }
      // The three flags change at different steps, so they occur in different combinations:
      // assignment 0 has memory A with bypass and hq on, assignment 1 has memory B with both off.
      r.abSelect = i % 2;
      r.bypass = i % 3 == 0;
      r.hq = i % 5 == 0;
      // The single form fills the slot and keeps the channel that Create gave it.
      ASSERT_EQ(Restore(first, ChunkBytes(3).Single(r).bytes, slot), 0);
    }
    const std::vector<uint8_t> written = Written(first, -1);
    ASSERT_EQ(written.size(), AllAssignmentsBytes(count));

    FakeHost second;
    ASSERT_EQ(Restore(second, written, -1), 0);
    EXPECT_EQ(second.module().assignmentCount, count);
    // Equal bytes from a second module show that nothing the chunk holds was lost on the way in or
    // out.
    EXPECT_EQ(Written(second, -1), written);
  }
}

// Damaged chunks: a chunk is either refused with nothing changed, or every
// assignment it names is wholly restored from what the reader made of it.
TEST(RestoreSettings, DamagedChunksAreRefusedWholeOrRestoredWhole) {
  // The seed is fixed, so a round that fails does so again under the same number.
  std::mt19937 rng(2024);
  std::vector<AssignmentRecord> records;
  for (int i = 0; i < 64; ++i) {
    AssignmentRecord r = OldRecord();
    // 23 shares no factor with 64, so the 64 records get 64 different slots, out of order: 1, 24,
    // 47, 6 and so on.
    r.slot = (i * 23 + 1) % 64;
    r.hostChannel = i;
    records.push_back(r);
  }
  const std::vector<std::vector<uint8_t>> allForms = {
      AllAssignmentsChunk(1, {records.begin(), records.begin() + 2}),
      AllAssignmentsChunk(2, {records.begin(), records.begin() + 3}),
      AllAssignmentsChunk(3, {records.begin(), records.begin() + 5}),
      AllAssignmentsChunk(3, records),
  };
  const std::vector<std::vector<uint8_t>> singleForms = {
      ChunkBytes(1).Single(OldRecord()).bytes, ChunkBytes(2).Single(OldRecord()).bytes,
      ChunkBytes(3).Single(OldRecord()).bytes};
  // Ends of the slot range, the first value past it, small numbers and the limits of the type,
  // which reach the reader's checks more often than random words would.
  const int32_t interesting[] = {-1, 0, 1, 2, 5, 63, 64, 1000, INT32_MIN, INT32_MAX};

  auto damage = [&](std::vector<uint8_t> bytes) {
    const int changes = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int i = 0; i < changes; ++i) {
      // The last whole word can be hit too: a chunk of 320 bytes gives 0 to 79.
      const size_t word = std::uniform_int_distribution<size_t>(0, (bytes.size() - 4) / 4)(rng);
      // About one word in three is wholly random, the others come from the list.
      const int32_t value = rng() % 3 == 0 ? static_cast<int32_t>(rng()) : interesting[rng() % std::size(interesting)];
      // The first eight words are the 32-byte header. Three of four hits on it are dropped, since
      // a spoilt header would end most rounds before a record is looked at.
      if (word < 8 && rng() % 4 != 0) continue;  // mostly past the header
      PutWord(bytes, 4 * word, value);
    }
    return bytes;
  };
  auto expectRestored = [](const Assignment& a, const AssignmentRecord& r) {
    for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) {
      // An older version holds fewer positions. Words it does not hold say nothing about the chunk
      // and are passed over.
      bool held = false;
      for (int i = 0; i < r.positions; ++i) held = held || kChunkOrder[i] == p;
      // Memory B counts as active only when the record has one; otherwise abSelect 1 is not
      // enough.
      const int32_t active = r.abSelect == 1 && r.hasMemoryB ? r.memoryB[p] : r.memoryA[p];
      if (!held) continue;
      EXPECT_EQ(a.stored.Get(p), active) << p;
      EXPECT_EQ(a.memoryA.Get(p), r.memoryA[p]) << p;
    }
    for (int p = 0; p < kParamCount; ++p) {
      EXPECT_EQ(a.live.Get(p), a.stored.Get(p)) << p;
      // A value equal to its own clamp is in range, so no damaged word may get into a block as it
      // was.
      EXPECT_EQ(ClampToRange(p, a.stored.Get(p)), a.stored.Get(p)) << p;
      if (p >= kFirstMemoryWord && p <= kLastMemoryWord) {
        EXPECT_EQ(ClampToRange(p, a.memoryA.Get(p)), a.memoryA.Get(p)) << p;
        EXPECT_EQ(ClampToRange(p, a.memoryB.Get(p)), a.memoryB.Get(p)) << p;
      }
    }
  };

  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    // Rounds 3, 7, 11 and so on use the single form, and 3, 7 and 11 take versions 001, 002 and
    // 003 in turn.
    const bool single = round % 4 == 3;
    const std::vector<uint8_t> bytes =
        InHostBuffer(damage(single ? singleForms[round % 3] : allForms[round % allForms.size()]));
    FakeHost host;
    const int32_t target = host.Create(8);
    host.Create(9);
    const std::vector<int32_t> before = Snapshot(host.module());
    const int32_t answer = Restore(host, bytes, single ? target : -1);
    Module& m = host.module();
    if (answer != 0) {
      // Refused must be said as 1; the -7 of a command that gave no answer fails here.
      EXPECT_EQ(answer, 1);
      EXPECT_EQ(Snapshot(m), before);
      continue;
    }
    if (single) {
      AssignmentRecord r;
      int version = 0;
      // The expected values come from the reader, run on the same bytes. It must accept what the
      // module accepted, or the round ends here.
      ASSERT_EQ(ReadSingleAssignment(bytes, r, version), ChunkStatus::accepted);
      // The target was active already, so the count stays at the two assignments made above.
      EXPECT_EQ(m.assignmentCount, 2);
      expectRestored(m.slots[target], r);
      continue;
    }
    SettingsChunk chunk;
    ASSERT_EQ(ReadAllAssignments(bytes, chunk), ChunkStatus::accepted);
    EXPECT_EQ(m.assignmentCount, chunk.count);
    int active = 0;
    // Each active slot adds 1, so the sum shows that no slot is active beyond those the chunk
    // names.
    for (const Assignment& a : m.slots) active += a.activeFlag;
    EXPECT_EQ(active, chunk.count);
    for (int i = 0; i < chunk.count; ++i) {
      const Assignment& a = m.slots[chunk.records[i].slot];
      EXPECT_EQ(a.activeFlag, 1);
      EXPECT_EQ(a.hostChannel, chunk.records[i].hostChannel);
      expectRestored(a, chunk.records[i]);
    }
  }
}

}  // namespace
}  // namespace kv
