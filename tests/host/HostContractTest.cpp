// The record and the four entry points as the host sees them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor/ChannelLabel.h"
#include "editor/Editing.h"
#include "tests/fixtures/FakeHost.h"

namespace kv::test {
namespace {

TEST(HostContract, FxInitWritesTheNameAndKeepsTheRestOfTheField) {
  platform::SoftPlatform desktop;
  Module module(desktop);
  FxPlugInInfo record{};
  // The 'x' filling makes the bytes FxInit leaves alone recognisable; zeros could not be told from
  // a padded name.
  std::memset(record.pluginName, 'x', sizeof record.pluginName);
  record.sampleRate = 44100;
  char* name = module.FxInit(&record);
  EXPECT_EQ(name, reinterpret_cast<char*>(&record) + 156);
  EXPECT_STREQ(name, "Karvelo Equalizer");
  // The name has 17 characters, at indices 0 to 16, and its terminator takes 17, so 18 is the
  // first byte that must still hold 'x'.
  EXPECT_EQ(record.pluginName[18], 'x');
  EXPECT_EQ(record.pluginName[47], 'x');
}

// Every word of the five blocks of every slot.
std::vector<int32_t> AllWords(Module& m) {
  std::vector<int32_t> words;
  for (Assignment& a : m.slots)
    for (const ParamBlock* block : {&a.live, &a.stored, &a.previous, &a.memoryA, &a.memoryB})
      for (int p = 0; p < kParamCount; ++p) words.push_back(block->Get(p));
  return words;
}

// The chunk of all assignments that commandWriteSettings writes.
std::vector<uint8_t> WrittenChunk(FakeHost& host) {
  host.Command(commandWriteSettings, -1);
  // After the command the record's cmdChannel holds the chunk's length in bytes, so only that much
  // of the buffer is copied.
  return {host.chunk().begin(), host.chunk().begin() + host.record().cmdChannel};
}

TEST(HostContract, UnlistedCommandsChangeNothingAndAnswerTheirNumber) {
  FakeHost host;
  int32_t slot = host.Create(3);
  host.Create(5);
  // Words away from their defaults in every block, so a write shows.
  Assignment& a = host.module().slots[slot];
  for (int p = 0; p < kParamCount; ++p) {
    a.stored.Set(p, p % 3);
    a.previous.Set(p, p % 4);
    a.memoryA.Set(p, 1 + p % 2);
    a.memoryB.Set(p, 2);
  }
  host.Set(slot, 3, b4Gain, 20);
  host.Set(slot, 3, b4Mode, modeM);
  // This chunk is written before the messages are counted, and the second one after the count is
  // checked, so messages sent by commandWriteSettings itself cannot upset the comparison.
  const std::vector<uint8_t> chunk = WrittenChunk(host);
  const std::vector<int32_t> words = AllWords(host.module());
  const size_t messages = host.desktop().SentMessages().size();
  for (int32_t command : {4, 5, 16, 17, 18, 99, -7, 1000}) {
    for (int32_t target : {slot, -1}) EXPECT_EQ(host.Command(command, target, 3), command);
  }
  EXPECT_EQ(host.module().assignmentCount, 2);
  EXPECT_EQ(host.desktop().SentMessages().size(), messages);
  EXPECT_EQ(AllWords(host.module()), words);
  EXPECT_EQ(WrittenChunk(host), chunk);
}

TEST(HostContract, BuffersThatAreNotProcessedPassUntouched) {
  FakeHost host;
  int32_t slot = host.Create(0);
  host.Start(slot);
  const std::vector<int32_t> original = {1000, -2000, 3000, -4000, 5, 6};
  struct Case {
    // Each case departs in one respect from a buffer that is processed (two channels, 4 bytes,
    // bypass off, the created slot): mono, shorter samples, bypass on, then slot numbers just past
    // either end of the table.
    int32_t channels, bytesPerSample, bypassWord, slot;
  } cases[] = {{1, 4, 0, slot}, {2, 2, 0, slot}, {2, 3, 0, slot}, {2, 4, 1, slot}, {2, 4, 0, 64}, {2, 4, 0, -1}};
  for (const Case& c : cases) {
    host.module().slots[slot].live.Set(bypass, c.bypassWord);
    std::vector<int32_t> frames = original;
    host.record().channelCount = c.channels;
    host.record().bytesPerSample = c.bytesPerSample;
    host.record().bufferBytes = 24;
    host.module().FxProcessBuffer(c.slot, frames.data());
    EXPECT_EQ(frames, original);
    EXPECT_EQ(host.record().bufferBytes, 24u);
  }
  // The last case left two channels of 4 bytes in the record; with bypass off again, the zero
  // length is the only reason left for the null buffer not to be used.
  host.record().bufferBytes = 0;
  host.module().slots[slot].live.Set(bypass, 0);
  host.module().FxProcessBuffer(slot, nullptr);  // nothing to touch
  EXPECT_EQ(host.record().bufferBytes, 0u);
}

TEST(HostContract, APartialTrailingFrameIsNeitherReadNorWritten) {
  FakeHost host;
  int32_t slot = host.Create(0);
  host.Start(slot);
  std::vector<int32_t> frames = {100, 200, 300, 400, 777};
  host.record().channelCount = 2;
  host.record().bytesPerSample = 4;
  // A frame is 2 x 4 = 8 bytes, so 18 bytes hold two, and the length is cut to 16; frames[4]
  // begins at byte 16, where the stray bytes lie.
  host.record().bufferBytes = 18;  // two frames and two stray bytes
  host.module().FxProcessBuffer(slot, frames.data());
  EXPECT_EQ(host.record().bufferBytes, 16u);
  EXPECT_EQ(frames[4], 777);
}

TEST(HostContract, ChangePositionCopiesThePlayPosition) {
  FakeHost host;
  host.record().playPosition = 123456;
  host.module().FxChangePosition();
  EXPECT_EQ(host.module().playPosition, 123456u);
}

TEST(HostContract, EditorChangesGoToTheStoredBlockOrToTheHost) {
  FakeHost host;
  int32_t slot = host.Create(5);
  Module& m = host.module();
  m.editorSlot = slot;
  host.codes.clear();
  host.record().notifyChanges = 0;
  ReportChange(m.editor, b4Gain, 100);
  EXPECT_EQ(m.slots[slot].stored.Get(b4Gain), 100);
  EXPECT_TRUE(host.codes.empty());

  host.record().notifyChanges = 1;
  ReportChange(m.editor, b4Freq, 200);
  // With notifyChanges set the edit is only announced: 200 travels in the note fields with code
  // 100, while the stored word keeps its 184.
  EXPECT_EQ(m.slots[slot].stored.Get(b4Freq), 184);
  const FxPlugInInfo& r = host.record();
  EXPECT_EQ(r.noteInstance, 77);
  EXPECT_EQ(r.noteSlot, slot);
  EXPECT_EQ(r.noteChannel, 5);
  EXPECT_EQ(r.noteParam, b4Freq);
  EXPECT_EQ(r.noteValue, 200);
  EXPECT_EQ(r.noteMin, 0);
  EXPECT_EQ(r.noteMax, 364);
  EXPECT_EQ(host.codes, std::vector<uint32_t>{100});
}

TEST(HostContract, ChannelLabelsFollowTheHostsNumbering) {
  // Numbers below 24 are "In", 24 to 31 "Rtn" and 32 upwards "Out", each group counted from 1: 31
  // gives 31 - 24 + 1 = 8, and 40 gives 40 - 32 + 1 = 9.
  struct Case {
    int32_t channel;
    const char* text;
  } cases[] = {{-1, "- - -"}, {0, "In 01"}, {23, "In 24"}, {24, "Rtn 01"}, {31, "Rtn 08"}, {32, "Out 01"}, {40, "Out 09"}};
  for (const Case& c : cases) EXPECT_STREQ(ChannelLabel(c.channel, 24, 32).text, c.text) << c.channel;
}

}  // namespace
}  // namespace kv::test
