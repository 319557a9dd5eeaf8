// The editing rules as plain functions over words and table indexes.
#include <gtest/gtest.h>

#include "editor/BandMemories.h"
#include "editor/FieldTable.h"
#include "editor/MarkerRules.h"
#include "params/ParamBlock.h"
#include "params/ValueTables.h"

namespace kv {
namespace {

TEST(MarkerRules, AColumnPicksTheFirstFrequencyAtOrAboveIt) {
  struct Case {
    int column;
    const char* text;
  } cases[] = {
      {333, "990"},   // 10^(307 x 0.0065 + 1) = 989.9 Hz
      {26, "16"},     // 10 Hz, raised to the table's 16
      {-500, "16"}, {534, "20k0"}, {900, "20k0"},  // lowered to 20 kHz
  };
  for (const Case& c : cases)
    EXPECT_STREQ(TableText(ValueTable::Frequency, FrequencyIndexAtColumn(c.column, 364)), c.text) << c.column;
  EXPECT_EQ(FrequencyIndexAtColumn(534, 100), -1);  // beyond the allowed entries: none
}

TEST(MarkerRules, ARowPicksHalfDbSteps) {
  struct Case {
    int row;
    double pixelsPerDb;
    const char* text;
  } cases[] = {
      {102, 12, "0.50"}, {105, 12, "0.50"},  // 0.5 rounds away from zero
      {108, 12, "0.00"}, {111, 12, "-0.50"}, {114, 12, "-0.50"},
      {96, 6, "2.00"}, {72, 3, "12.00"}, {183, 3, "-18.00"},  // -25 dB asked: the first entry above
  };
  for (const Case& c : cases)
    EXPECT_STREQ(TableText(ValueTable::Gain, GainIndexAtRow(c.row, c.pixelsPerDb, 144)), c.text) << c.row;
  EXPECT_EQ(GainIndexAtRow(0, 3, 144), -1);  // +36 dB: beyond the table
  EXPECT_EQ(GainIndexAtRow(100, 0, 144), -1);
}

TEST(BandMemories, APlainPressRemembersTheModeOnce) {
  int32_t remembered = 0;
  int32_t mode = ModeAfterPress(modeM, remembered);
  EXPECT_EQ(mode, modeOff);
  EXPECT_EQ(ModeAfterPress(mode, remembered), modeM);
  EXPECT_EQ(remembered, 0);
  EXPECT_EQ(ModeAfterPress(modeOff, remembered), modeLR);  // nothing remembered
}

TEST(BandMemories, RightPressesCycleAndLeaveOffAlone) {
  const int32_t after[6] = {modeOff, modeL, modeR, modeM, modeS, modeLR};
  for (int32_t m = modeOff; m <= modeS; ++m) EXPECT_EQ(NextChannelMode(m), after[m]);
}

TEST(BandMemories, CtrlSwitchesAllBandsOffAndBack) {
  int32_t modes[8] = {0, 0, modeM, 0, 0, 0, modeLR, 0};
  int32_t memory[8] = {};
  EXPECT_FALSE(SwitchAllBandModes(4, modes, memory));  // an off band, nothing remembered
  EXPECT_EQ(modes[2], modeM);
  ASSERT_TRUE(SwitchAllBandModes(2, modes, memory));
  for (int b = 1; b <= 7; ++b) EXPECT_EQ(modes[b], 0);
  EXPECT_FALSE(SwitchAllBandModes(4, modes, memory));  // still: band 4 was off and remembers nothing
  ASSERT_TRUE(SwitchAllBandModes(2, modes, memory));   // band 2 remembers M: all come back
  EXPECT_EQ(modes[2], modeM);
  EXPECT_EQ(modes[6], modeLR);
  EXPECT_EQ(modes[4], 0);
}

TEST(FieldTable, SlopesOffer24And48OnlyWithHQ) {
  EXPECT_EQ(FieldMaximum(b1Slope, 0), 1);
  EXPECT_EQ(FieldMaximum(b7Slope, 1), 3);
  EXPECT_EQ(FieldMaximum(b2Freq, 0), 364);
  EXPECT_EQ(FieldMaximum(monitor, 1), 5);
  EXPECT_EQ(FieldBand(monitor), -1);
  EXPECT_EQ(FieldBand(b6Width), 6);
  EXPECT_FALSE(IsValueField(trim));
}

}  // namespace
}  // namespace kv
