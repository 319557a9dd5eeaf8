// Taking, releasing and resetting assignment slots.
#include <gtest/gtest.h>

#include "params/ParamTable.h"
#include "tests/fixtures/FakeHost.h"

namespace kv::test {
namespace {

TEST(Slots, SixtyFourAssignmentsThenTheSixtyFifthIsRefused) {
  FakeHost host;
  for (int i = 0; i < 64; ++i) ASSERT_EQ(host.Create(i), i);
  EXPECT_TRUE(host.desktop().Boxes().empty());
  EXPECT_EQ(host.Create(64), -1);
  ASSERT_EQ(host.desktop().Boxes().size(), 1u);
  EXPECT_EQ(host.desktop().Boxes()[0].caption, "WARNING!");
  EXPECT_EQ(host.desktop().Boxes()[0].text, "This Effect Has Reached Its Maximum Assignments!");
  EXPECT_EQ(host.module().assignmentCount, 64);

  // With the table full, the freed slot 10 is the only place the next assignment can go, and it
  // takes over the new channel, 99.
  host.Command(commandRemove, 10);
  EXPECT_EQ(host.module().assignmentCount, 63);
  EXPECT_EQ(host.Create(99), 10);
  EXPECT_EQ(host.module().slots[10].hostChannel, 99);
}

TEST(Slots, CreatingAsksTheHostForItsRateAndPicksHighQualityBelow50kHz) {
  // The limit itself still counts as low: 50000 switches hq on, 50001 switches it off.
  struct Case {
    uint32_t rate;
    int32_t hq;
  } cases[] = {{44100, 1}, {48000, 1}, {50000, 1}, {50001, 0}, {96000, 0}};
  for (const Case& c : cases) {
    // The host starts at 192000 and changes to the case's rate on code 16, so a rate read only
    // before that code would fail the checks, and would leave hq off at 44100.
    FakeHost host(192000);
    host.rateOnCode16 = c.rate;  // the rate is read again after code 16
    int32_t slot = host.Create(2, 1234);
    EXPECT_EQ(host.codes.front(), 16u);
    EXPECT_EQ(host.module().SampleRate(), c.rate);
    const Assignment& a = host.module().slots[slot];
    EXPECT_EQ(a.live.Get(hq), c.hq) << c.rate;
    EXPECT_EQ(a.stored.Get(hq), c.hq) << c.rate;
    EXPECT_EQ(a.hostTag, 1234);
    EXPECT_EQ(a.memoryA.Get(b2Freq), 64);
    EXPECT_EQ(a.memoryB.Get(trim), 55);
  }
}

TEST(Slots, RemovingAFreeSlotKeepsTheOthersCounted) {
  FakeHost host;
  host.Create(0);
  host.Create(1);
  host.Command(commandRemove, 1);
  // A second removal must not lower the count again: two created less one removed stays 1.
  host.Command(commandRemove, 1);   // already free
  host.Command(commandRemove, 40);  // never created
  EXPECT_EQ(host.module().assignmentCount, 1);
  EXPECT_EQ(host.module().slots[1].activeFlag, 0);
  EXPECT_EQ(host.module().slots[1].hostChannel, -1);
  EXPECT_EQ(host.Command(commandRemove, 64), 0);  // outside the table: ignored
  EXPECT_EQ(host.module().assignmentCount, 1);
}

TEST(Slots, ResetRestoresDefaultsButLeavesMemoriesAndPrevious) {
  FakeHost host;
  int32_t slot = host.Create(7);
  Assignment& a = host.module().slots[slot];
  // Five different values, none of them the default 72, show for each block whether it was reset,
  // kept or overwritten from another.
  a.live.Set(b4Gain, 100);
  a.stored.Set(b4Gain, 101);
  a.previous.Set(b4Gain, 102);
  a.memoryA.Set(b4Gain, 103);
  a.memoryB.Set(b4Gain, 104);
  a.rememberedMode[3] = 2;
  // trackLink belongs to the module, not to the slot; starting from 0 shows that removing an
  // assignment switches it back on.
  host.module().trackLink = 0;
  host.Command(commandRemove, slot);
  EXPECT_EQ(a.live.Get(b4Gain), 72);
  EXPECT_EQ(a.stored.Get(b4Gain), 72);
  EXPECT_EQ(a.previous.Get(b4Gain), 102);
  EXPECT_EQ(a.memoryA.Get(b4Gain), 103);
  EXPECT_EQ(a.memoryB.Get(b4Gain), 104);
  EXPECT_EQ(a.rememberedMode[3], 0);
  EXPECT_EQ(a.hostTag, 4);
  EXPECT_EQ(host.module().trackLink, 1);
}

TEST(Slots, CheckNeedsAnActiveSlotOnTheGivenChannel) {
  FakeHost host;
  int32_t slot = host.Create(12);
  EXPECT_TRUE(host.module().CheckSlot(slot, 12));
  EXPECT_FALSE(host.module().CheckSlot(slot, 13));
  // A removed slot has hostChannel -1, so a matching channel is not enough: asking for -1 on a
  // slot not in use must fail too.
  EXPECT_FALSE(host.module().CheckSlot(slot + 1, -1));
  EXPECT_FALSE(host.module().CheckSlot(64, 12));
}

}  // namespace
}  // namespace kv::test
