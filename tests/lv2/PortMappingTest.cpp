// Host values to words: the nearest table value, ends for numbers beyond
// the range, nothing for NaN and infinities; and every word value survives
// the trip through its port value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lv2/PortMapping.h"
#include "params/ParamTable.h"

namespace kv {
namespace {

struct Case {
  int word;
  float portValue;
  const char* expectedText;  // nullptr: ignored
};

TEST(Lv2PortMapping, NearestTableValue) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {b4Freq, 2000.0f, "2k0"}, {b4Freq, 2049.0f, "2k0"}, {b4Freq, 2051.0f, "2k1"},
      {b4Freq, 105.0f, "100"},  // equally near 100 and 110: the lower
      {b4Freq, 99.6f, "100"},   {b4Freq, 1.0f, "16"},     {b4Freq, 1e9f, "20k0"},
      {b4Freq, -5.0f, "16"},    {b4Freq, nan, nullptr},   {b4Freq, inf, nullptr},
      {b2Gain, 0.12f, "0.00"},  {b2Gain, 0.13f, "0.25"},  {b2Gain, -30.0f, "-18.00"},
      {b2Gain, -inf, nullptr},  {b3Width, 0.0f, "0.1"},   {b3Width, 1.26f, "1.3"},
      {b3Width, 9.0f, "4.0"},   {b1Slope, 20.0f, "24"},   {b1Slope, 17.0f, "12"},
      {b7Slope, 100.0f, "48"},  {b7Slope, 0.0f, "6"},     {trim, 0.3f, "0.25"},
      {trim, -0.125f, "-0.25"},  // equally near 0 and -0.25 dB: the lower
      {trim, -20.0f, "-12.50"}, {trim, 20.0f, "12.50"},   {b2Mode, 2.4f, "L"},
      {b2Mode, 2.5f, "L"},      {b2Mode, 7.0f, "S"},      {b2Mode, -1.0f, "off"},
      {b5Type, 0.7f, "peak"},   {monitor, 3.0f, "R"},     {hq, 0.01f, "on"},
      {hq, 0.0f, "off"},        {hq, -1.0f, "off"},       {bypass, 1.0f, "off"},
      {bypass, 0.0f, "on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Info(c.word).name) + " <- " + std::to_string(c.portValue));
    const auto v = WordOfPortValue(c.word, c.portValue);
    if (c.expectedText == nullptr) {
      EXPECT_FALSE(v.has_value());
    } else {
      ASSERT_TRUE(v.has_value());
      EXPECT_EQ(ValueToText(c.word, *v), c.expectedText);
    }
  }
}

// Trim's port is the gain in dB; the word is the slider position.
TEST(Lv2PortMapping, TrimPortIsTheGain) {
  EXPECT_EQ(PortValueOfWord(trim, 55), 0.0);
  EXPECT_EQ(PortValueOfWord(trim, 5), 12.5);
  EXPECT_EQ(PortValueOfWord(trim, 105), -12.5);
}

TEST(Lv2PortMapping, EveryWordValueRoundTrips) {
  for (int p = 0; p < kParamCount; ++p) {
    for (int32_t v = Info(p).minimum; v <= Info(p).maximum; ++v) {
      const float x = static_cast<float>(PortValueOfWord(p, v));
      EXPECT_EQ(WordOfPortValue(p, x), v) << Info(p).name << " = " << ValueToText(p, v);
    }
  }
}

}  // namespace
}  // namespace kv
