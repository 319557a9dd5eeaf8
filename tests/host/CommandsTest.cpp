// Host commands: starts, rates and the automation protocol.
#include <gtest/gtest.h>

#include <cmath>

#include "params/ParamTable.h"
#include "tests/fixtures/FakeHost.h"

namespace kv::test {
namespace {

// Drives the module through host commands on a FakeHost and checks what each one leaves in a
// slot's live, stored and previous blocks, in its derived values and in the codes sent. Setting a
// word without applying it changes the live block alone, so an old derived value proves that
// nothing was applied since. Gain words count quarter dB from 72: word 144 gives (144 - 72) / 4 =
// 18 dB. Tests that look at codes clear the log after creating their slots, so only the later
// commands count.
TEST(Commands, StartPreparesTheProcessingFromTheRateAndHighQuality) {
  // The fade is 40 ms at the two lower rates (1764 / 44100 and 1920 / 48000), but 96 kHz keeps
  // 1920 samples, which is 20 ms.
  struct Case {
    uint32_t rate;
    uint32_t fade, latency;
  } cases[] = {{44100, 1764, 536}, {48000, 1920, 536}, {96000, 1920, 0}};
  for (const Case& c : cases) {
    FakeHost host(c.rate);
    int32_t slot = host.Create(0);
    host.module().slots[slot].live.Set(b3Mode, 4);
    host.Start(slot, 1);
    std::vector<int32_t> frame(2);
    host.Process(slot, frame);  // the audio thread takes the start at its next buffer
    EXPECT_EQ(host.module().fadeLength.load(), c.fade) << c.rate;
    EXPECT_EQ(host.module().slots[slot].process.latencyLimit, c.latency);
    EXPECT_EQ(host.module().slots[slot].process.activeMode[3], 4);
    // Raised to the power 0.02 * rate, 882 at 44.1 kHz, this coefficient comes to 0.01: a decay to
    // 1 % in 20 ms.
    EXPECT_DOUBLE_EQ(host.module().trimCoefficient.load(), std::exp(-4.6051702 / (0.02 * c.rate)));
    EXPECT_EQ(host.module().TransportState(), 1);
    // No buffer runs between the stop and the check, so the transport state must fall at the
    // command itself.
    host.Command(commandStop, slot);
    EXPECT_EQ(host.module().TransportState(), 0);
  }
}

TEST(Commands, ARateChangeReappliesOnlyWhenTheRateDiffers) {
  FakeHost host;
  int32_t slot = host.Create(0);
  Assignment& a = host.module().slots[slot];
  host.Set(slot, 0, b4Gain, 144, /*apply=*/false);
  host.Command(commandSampleRateChanged, 96000);  // the rate held: nothing re-applied
  EXPECT_EQ(a.derived.bandGainDb[4], 0.0);
  host.Command(commandSampleRateChanged, 1);  // no host runs at 1 Hz: kept, nothing re-applied
  EXPECT_EQ(host.module().SampleRate(), 96000u);
  EXPECT_EQ(a.derived.bandGainDb[4], 0.0);
  host.Command(commandSampleRateChanged, 88200);
  EXPECT_EQ(host.module().SampleRate(), 88200u);
  EXPECT_EQ(a.derived.bandGainDb[4], 18.0);
  // The word goes unapplied again, so 18.0 shows that the equal setting re-applied nothing, and
  // -18.0 = (0 - 72) / 4 that the new one did.
  host.Set(slot, 0, b4Gain, 0, false);
  host.Command(commandAuxSettingChanged, 0);  // auxSetting already 0
  EXPECT_EQ(a.derived.bandGainDb[4], 18.0);
  host.Command(commandAuxSettingChanged, 5);
  EXPECT_EQ(a.derived.bandGainDb[4], -18.0);
}

TEST(Commands, ReloadThenSetThenApplyDifferencesAppliesExactlyTheChangedWords) {
  FakeHost host;
  int32_t s0 = host.Create(10), s1 = host.Create(11);
  Module& m = host.module();
  m.slots[s0].stored.Set(b4Gain, 100);  // the automation base differs from live
  m.slots[s1].stored.Set(b5Gain, 90);
  host.codes.clear();
  // Slot -1 reloads both assignments, although neither is on channel 0.
  host.Command(commandReloadLive, -1, 0);
  EXPECT_EQ(m.slots[s1].live.Get(b5Gain), 90);  // reloaded without application
  EXPECT_EQ(m.slots[s1].derived.bandGainDb[5], 0.0);
  EXPECT_TRUE(host.codes.empty());

  host.Set(s0, 10, b2Freq, 100, /*apply=*/false);
  host.Set(s0, 10, trim, 55, false);  // equal to before: not a difference
  host.Command(commandApplyChanges, s0, 10);
  EXPECT_EQ(CountOf(host.codes, 23), 2);  // b4Gain and b2Freq
  EXPECT_EQ(m.slots[s0].derived.bandGainDb[4], 7.0);
  EXPECT_EQ(m.slots[s0].derived.bandFreqHz[2], 260.0);
  // Word 90 would give 4.5 dB, but the apply command named s0 alone.
  EXPECT_EQ(m.slots[s1].derived.bandGainDb[5], 0.0);
}

TEST(Commands, AutomationTestsTheSlotsChannelAndActivity) {
  FakeHost host;
  int32_t slot = host.Create(3);
  Module& m = host.module();
  host.Set(slot, 4, b4Gain, 1);  // wrong channel
  host.Set(slot + 1, -1, b4Gain, 1);  // free slot
  EXPECT_EQ(m.slots[slot].live.Get(b4Gain), 72);
  EXPECT_EQ(m.slots[slot + 1].live.Get(b4Gain), 72);
  m.slots[slot].stored.Set(trim, 5);
  host.Command(commandReloadLive, slot, 4);  // wrong channel: no reload
  EXPECT_EQ(m.slots[slot].live.Get(trim), 55);
  host.Command(commandReloadLive, 64, 3);  // outside the table
  host.Command(commandReloadLive, slot, 3);
  EXPECT_EQ(m.slots[slot].live.Get(trim), 5);
  // The word's index and value travel in the record, so they are written before the two set
  // commands below.
  host.record().cmdIndex = 36;  // outside the block: ignored
  host.record().cmdValue = 9;
  host.Command(commandSetAndApplyWord, slot, 3);
  host.Command(commandSetWord, slot, 3);
}

TEST(Commands, SetAndApplyIgnoresTheHighQualityAndRangeWords) {
  FakeHost host(44100);
  int32_t slot = host.Create(0);
  Module& m = host.module();
  host.codes.clear();
  // Both values differ from the 1 and 0 already held, so a word that was set after all would show.
  host.Set(slot, 0, hq, 0);
  host.Set(slot, 0, graphRange, 2);
  EXPECT_EQ(m.slots[slot].live.Get(hq), 1);
  EXPECT_EQ(m.slots[slot].live.Get(graphRange), 0);
  host.Set(slot, 0, abSelect, 1);  // set, not applied
  EXPECT_EQ(m.slots[slot].live.Get(abSelect), 1);
  EXPECT_TRUE(host.codes.empty());
  host.Set(slot, 0, b6Gain, 80);
  EXPECT_EQ(host.codes, std::vector<uint32_t>{23});
  EXPECT_EQ(m.slots[slot].derived.bandGainDb[6], 2.0);
}

TEST(Commands, EditorRefreshWithTheEditorClosedLeavesThePreviousBlock) {
  FakeHost host;
  int32_t slot = host.Create(0);
  Module& m = host.module();
  m.slots[slot].stored.Set(b4Gain, 80);
  host.Command(commandReloadLive, slot, 0);
  host.Command(commandRefreshEditor, slot, 0);
  // Had the refresh moved the previous block on to 80, the next command would find no difference
  // and the gain would stay unapplied.
  EXPECT_EQ(m.slots[slot].previous.Get(b4Gain), 72);
  EXPECT_EQ(m.slots[slot].derived.bandGainDb[4], 0.0);
  host.Command(commandApplyChanges, slot, 0);  // the differences are still there to apply
  EXPECT_EQ(m.slots[slot].derived.bandGainDb[4], 2.0);
}

TEST(Commands, ReapplyAllNeedsNoChannelAndSendsNothing) {
  FakeHost host;
  int32_t slot = host.Create(0);
  host.Set(slot, 0, b2Gain, 0, false);
  host.codes.clear();
  host.Command(commandApplyAll, slot, 99);
  EXPECT_EQ(host.module().slots[slot].derived.bandGainDb[2], -18.0);
  EXPECT_TRUE(host.codes.empty());
  host.Command(commandApplyAll, 64);  // outside the table: ignored
}

}  // namespace
}  // namespace kv::test
