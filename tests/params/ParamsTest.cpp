/*
 * Checks the path between a setting's stored word, its text and its physical value. The words
 * index tables of fixed texts, so the tests pin the entries where a table's step changes, the
 * tables' places in one array, and the numbers the texts parse to. On top of that they check
 * defaults, ranges, the round trip of each word through its text, and the answers given to text
 * that no table holds.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "params/ParamTable.h"
#include "params/ValueTables.h"

namespace kv {
namespace {

struct TableCase {
  ValueTable table;
  int index;
  const char* text;
};

// The entries chosen sit at table ends and where the step changes. Gain moves 0.25 dB an entry
// around 0.00 at 72, so 73 is 0.25 and 144 is 18.00.
TEST(ValueTables, EdgeEntriesHaveTheirExactTexts) {
  const TableCase cases[] = {
      {ValueTable::Gain, 0, "-18.00"},     {ValueTable::Gain, 1, "-17.75"},
      {ValueTable::Gain, 71, "-0.25"},     {ValueTable::Gain, 72, "0.00"},
      {ValueTable::Gain, 73, "0.25"},      {ValueTable::Gain, 144, "18.00"},
      {ValueTable::Frequency, 0, "16"},    {ValueTable::Frequency, 84, "100"},
      {ValueTable::Frequency, 85, "110"},  {ValueTable::Frequency, 173, "990"},
      {ValueTable::Frequency, 174, "1k0"}, {ValueTable::Frequency, 183, "1k9"},
      {ValueTable::Frequency, 264, "10k0"}, {ValueTable::Frequency, 363, "19k9"},
      {ValueTable::Frequency, 364, "20k0"}, {ValueTable::Width, 0, "0.1"},
      {ValueTable::Width, 9, "1.0"},       {ValueTable::Width, 39, "4.0"},
      {ValueTable::Slope, 0, "6"},         {ValueTable::Slope, 3, "48"},
      {ValueTable::Channel, 0, "All"},     {ValueTable::Channel, 5, "S"},
  };
  for (const TableCase& c : cases) EXPECT_STREQ(TableText(c.table, c.index), c.text) << c.index;
}

// 145 gains, 365 frequencies, 40 widths, 4 slopes and 6 channels make 560, so slopes start at 550
// and channels at 554. Resizing one table moves all those after it.
TEST(ValueTables, LieOneAfterAnotherInSixteenByteSlots) {
  static_assert(sizeof(ValueText) == 16);
  EXPECT_EQ(kValueTextCount, 560);
  EXPECT_STREQ(kValueTexts[145].text, "16");
  EXPECT_STREQ(kValueTexts[145 + 365].text, "0.1");
  EXPECT_STREQ(kValueTexts[145 + 365 + 40].text, "6");
  EXPECT_STREQ(kValueTexts[559].text, "S");
  // At most 15 characters, which leaves room for the terminating zero in the 16-byte slot.
  for (const ValueText& t : kValueTexts) EXPECT_LT(std::strlen(t.text), 16u);
}

TEST(ValueTables, TextsParseToTheirPhysicalValues) {
  EXPECT_EQ(ParseFrequencyText("80"), 80.0);
  EXPECT_EQ(ParseFrequencyText("990"), 990.0);
  EXPECT_EQ(ParseFrequencyText("1k0"), 1000.0);
  EXPECT_EQ(ParseFrequencyText("1k5"), 1500.0);
  EXPECT_EQ(ParseFrequencyText("12k5"), 12500.0);
  EXPECT_EQ(ParseGainText("-0.25"), -0.25);
  EXPECT_EQ(ParseWidthText("1.3"), 1.3);
  // Every entry of the frequency table parses to the value its rule gives.
  for (int i = 0; i < kFrequencyEntries; ++i) {
    // Steps are 1 Hz up to 100 Hz, 10 Hz up to 990 Hz, then 100 Hz: entry 84 is 100, entry 85 is
    // 110 and entry 184 is 1000 + 100 * 10 = 2000.
    double hz = i <= 84 ? 16 + i : (i <= 173 ? 110 + 10 * (i - 85) : 1000 + 100 * (i - 174));
    // Decimal kHz texts times 1000 may sit an ulp off the whole number.
    EXPECT_DOUBLE_EQ(ParseFrequencyText(TableText(ValueTable::Frequency, i)), hz) << i;
  }
}

TEST(ParamTable, DefaultsDescribeAFreshAssignment) {
  // Entry 64 is 16 + 64 = 80 Hz.
  EXPECT_EQ(Info(b2Freq).defaultValue, 64);
  EXPECT_STREQ(TableText(ValueTable::Frequency, Info(b6Freq).defaultValue), "12k5");
  EXPECT_STREQ(TableText(ValueTable::Width, Info(b2Width).defaultValue), "1.3");
  EXPECT_EQ(Info(b2Type).defaultValue, 0);
  EXPECT_EQ(Info(b6Type).defaultValue, 0);
  // This loop relies on the seven mode words being numbered one after another.
  for (int p = b1Mode; p <= b7Mode; ++p) EXPECT_EQ(Info(p).defaultValue, 0);
  // Trim runs backwards: the larger word is the lower level.
  EXPECT_EQ(TrimDb(5), 12.5);
  EXPECT_EQ(TrimDb(105), -12.5);
  EXPECT_EQ(ParamByName("b4Gain"), b4Gain);
  EXPECT_EQ(ParamByName("nonsense"), -1);
}

TEST(ParamTable, TextsRoundTripAndForeignTextsAreRefused) {
  // The round trip also proves that no two values of one setting share a text, since the second
  // would come back as the first.
  for (int p = 0; p < kParamCount; ++p)
    for (int32_t v = Info(p).minimum; v <= Info(p).maximum; ++v)
      EXPECT_EQ(TextToValue(p, ValueToText(p, v)), v) << Info(p).name << " " << v;
  // Entry 72 is 0 dB and 6 dB is 24 steps of 0.25 further, hence 96.
  EXPECT_EQ(TextToValue(b4Gain, "6"), 96);        // a number naming a table value
  EXPECT_EQ(TextToValue(b4Freq, "2000"), 184);
  EXPECT_EQ(TextToValue(b4Gain, "6.1"), std::nullopt);
  EXPECT_EQ(TextToValue(b4Mode, "both"), std::nullopt);
  // 6.1 is 0.10 from 6.00 and 0.15 from 6.25, and the nearer one is listed first.
  EXPECT_EQ(NearestTexts(b4Gain, "6.1", 2), "\"6.00\", \"6.25\"");
  EXPECT_EQ(ClampToRange(trim, 0), 5);
  EXPECT_EQ(ClampToRange(b4Freq, 999), 364);
}

// Letter case, units and a decimal point before the k are all understood when looking for the
// nearest text. A word like none of the choices still gets a suggestion.
TEST(ParamTable, HintsUnderstandCommonSpellings) {
  const struct {
    int param;
    const char* text;
    const char* nearest;
  } cases[] = {
      {b4Freq, "1.0k", "\"1k0\""},   {b4Freq, "1kHz", "\"1k0\""}, {b4Freq, "1000Hz", "\"1k0\""},
      {b4Freq, "2.5KHZ", "\"2k5\""}, {b4Gain, "6dB", "\"6.00\""}, {b4Mode, "lr", "\"LR\""},
      {monitor, "all", "\"All\""},  {hq, "ON", "\"on\""},        {b4Mode, "both", "\"off\""},
  };
  for (const auto& c : cases) EXPECT_EQ(NearestTexts(c.param, c.text, 1), c.nearest) << c.text;
  EXPECT_EQ(TextToValue(b4Freq, "1kHz"), std::nullopt);  // hints only: values keep the table's texts
}

// A param of -1 means the name part failed; a valid param with an empty value means the name was
// found but its text was refused. Callers can tell the two apart.
TEST(ParamTable, NamedValuesTellWhichPartIsWrong) {
  EXPECT_EQ(ParseNamedValue("b4Gain=6.00").param, b4Gain);
  EXPECT_EQ(ParseNamedValue("b4Gain=6.00").value, 96);
  EXPECT_EQ(ParseNamedValue("b2Mode=M").value, modeM);
  EXPECT_EQ(ParseNamedValue("b4Gain").param, -1);      // no '='
  EXPECT_EQ(ParseNamedValue("gain=6.00").param, -1);   // no such word
  EXPECT_EQ(ParseNamedValue("b4Gain=6.1").param, b4Gain);
  EXPECT_EQ(ParseNamedValue("b4Gain=6.1").value, std::nullopt);
}

}  // namespace
}  // namespace kv
