// The parameters hosts see: the LV2 ports of the same words, every value's
// plain number, step and text both ways, and what a person may type.
#include "instance/HostParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "lv2/PortMapping.h"
#include "lv2/PortTable.h"
#include "params/ParamTable.h"

namespace kv {
namespace {

// Linear search for an exact symbol. An unknown symbol fails the test without stopping it, and the
// 0 returned keeps the caller on a valid row, so any further failures under that symbol are about
// row 0.
int RowOf(const char* symbol) {
  for (int i = 0; i < kHostParameterCount; ++i)
    if (std::strcmp(Symbol(i), symbol) == 0) return i;
  ADD_FAILURE() << "no parameter " << symbol;
  return 0;
}

TEST(HostParameters, AreTheLv2ControlInputsInPortOrder) {
  int inputs = 0;
  for (int k = 0; k < kPortCount; ++k) {
    const PortRole role = PortAt(k).role;
    // Only these three roles are settable by a host; audio and other ports don't count. A new
    // control port without a parameter, or the reverse, makes the two totals differ.
    inputs += role == PortRole::Word || role == PortRole::Enabled || role == PortRole::Dither;
  }
  EXPECT_EQ(inputs, kHostParameterCount);
  for (int i = 0; i < kHostParameterCount; ++i) {
    const HostParameter& row = HostParameterAt(i);
    const PortInfo& port = PortAt(Lv2PortOf(i));
    SCOPED_TRACE(row.name);
    // Checked for every kind, so the bypass and dither rows must carry the same word as their
    // ports, not only the band words.
    EXPECT_EQ(port.word, row.word);
    switch (row.kind) {
      case HostParameterKind::Bypass: EXPECT_EQ(port.role, PortRole::Enabled); break;
      case HostParameterKind::Dither: EXPECT_EQ(port.role, PortRole::Dither); break;
      case HostParameterKind::Word:
        EXPECT_EQ(port.role, PortRole::Word);
        EXPECT_STREQ(port.name, row.name);
        EXPECT_STREQ(port.symbol, Symbol(i));
        EXPECT_EQ(port.group, row.band);
        // A word's port is valued as the parameter.
        for (int32_t step = 0; step <= StepCount(i); ++step)
          EXPECT_EQ(PortValueOfWord(row.word, ValueAtStep(i, step)), PlainValue(i, ValueAtStep(i, step)));
        break;
    }
  }
  // Only the editor's own words have no parameter.
  for (int p = 0; p < kParamCount; ++p)
    EXPECT_EQ(HostParameterOfWord(p) < 0, p == graphRange || p == abSelect) << Info(p).name;
}

TEST(HostParameters, NameRangeAndDefaultAsHostsShowThem) {
  struct Case {
    const char* symbol;
    const char* name;
    double minimum, maximum, defaultValue;
    int32_t steps;
    const char* unit;
  } cases[] = {
      {"bypass", "Bypass", 0, 1, 0, 1, ""},
      {"trim", "Trim", -12.5, 12.5, 0, 100, "dB"},
      {"b4Gain", "B4 gain", -18, 18, 0, 144, "dB"},
      {"b4Mode", "B4 mode", 0, 5, 0, 5, ""},
      {"b1Slope", "B1 slope", 6, 48, 12, 3, "dB/oct"},
      {"b7Freq", "B7 frequency", 16, 20000, 18000, 364, "Hz"},
      {"b2Width", "B2 width", 0.1, 4, 1.3, 39, "oct"},
      {"hq", "High quality", 0, 1, 1, 1, ""},  // on, as the module starts at 44.1 and 48 kHz
      {"dither", "Dither to 24 bits", 0, 1, 0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    const int i = RowOf(c.symbol);
    EXPECT_STREQ(HostParameterAt(i).name, c.name);
    // Compared to within a few units in the last place, as plain numbers such as 0.1 and 1.3 have
    // no exact binary form.
    EXPECT_DOUBLE_EQ(PlainMinimum(i), c.minimum);
    EXPECT_DOUBLE_EQ(PlainMaximum(i), c.maximum);
    EXPECT_DOUBLE_EQ(PlainDefault(i), c.defaultValue);
    // StepCount counts the intervals, not the values: trim covers 25 dB in 100 steps of 0.25 dB,
    // an on/off parameter has 1 step, and b1Slope's 3 steps join four slopes.
    EXPECT_EQ(StepCount(i), c.steps);
    EXPECT_STREQ(UnitText(HostParameterAt(i).unit), c.unit);
  }
}

// Every value of every parameter: its plain number, step and text lead back
// to it, and steps ascend in plain value from the minimum to the maximum.
TEST(HostParameters, EveryValueRoundTripsThroughPlainNumberStepAndText) {
  for (int i = 0; i < kHostParameterCount; ++i) {
    SCOPED_TRACE(HostParameterAt(i).name);
    // Below any plain number, so that step 0 passes the ascending check too.
    double previous = -1e300;
    for (int32_t step = 0; step <= StepCount(i); ++step) {
      const int32_t v = ValueAtStep(i, step);
      const double plain = PlainValue(i, v);
      // Strictly greater: two steps with one plain number could not both be found again by
      // ValueOfPlain.
      EXPECT_GT(plain, previous) << step;
      previous = plain;
      EXPECT_EQ(StepOfValue(i, v), step);
      EXPECT_EQ(ValueOfPlain(i, plain), v) << plain;
      // This also requires that no two steps share a text: if two neighbouring frequencies were
      // rounded to the same one, at least one of them would read back as the other.
      EXPECT_EQ(ValueOfText(i, ValueAsText(i, v)), v) << ValueAsText(i, v);
    }
    // The ends and the default are compared exactly, so the range functions must agree with
    // PlainValue to the last bit.
    EXPECT_EQ(PlainValue(i, ValueAtStep(i, 0)), PlainMinimum(i));
    EXPECT_EQ(PlainValue(i, ValueAtStep(i, StepCount(i))), PlainMaximum(i));
    EXPECT_EQ(PlainValue(i, DefaultValue(i)), PlainDefault(i));
    // Beyond the ends: the ends.
    EXPECT_EQ(ValueAtStep(i, -1), ValueAtStep(i, 0));
    // Steps and plain numbers outside the range are clamped, not wrapped or refused.
    EXPECT_EQ(ValueAtStep(i, StepCount(i) + 5), ValueAtStep(i, StepCount(i)));
    EXPECT_EQ(ValueOfPlain(i, 1e12), ValueAtStep(i, StepCount(i)));
    EXPECT_EQ(ValueOfPlain(i, -1e12), ValueAtStep(i, 0));
    // NaN has no nearest value, so it is refused with an empty result; callers of ValueOfPlain
    // have to check for one before using it.
    EXPECT_EQ(ValueOfPlain(i, std::nan("")), std::nullopt);
  }
}

// A number is moved to the nearest step and clamped to the range: "+3.3" lies 0.05 from 3.25 and
// 0.20 from 3.50, and "30" lies 6 from slope 24 but 18 from 48. Case and surrounding spaces don't
// matter, and a choice may be given by its name or its plain number, as "3" for R. Text without a
// number or a known name is refused, and so is a number with another parameter's unit.
TEST(HostParameters, TextsPeopleTypeTakeTheNearestValue) {
  struct Case {
    const char* symbol;
    const char* typed;
    const char* value;  // the value's text, null: refused
  } cases[] = {
      {"b4Freq", "1k0", "1k0"},      {"b4Freq", "1000", "1k0"},      {"b4Freq", " 1000 Hz ", "1k0"},
      {"b4Freq", "1 kHz", "1k0"},    {"b4Freq", "1.5k", "1k5"},      {"b4Freq", "1k5", "1k5"},
      {"b4Freq", "20000hz", "20k0"}, {"b4Freq", "99999", "20k0"},    {"b4Freq", "1k0 dB", nullptr},
      {"b4Freq", "", nullptr},       {"b4Gain", "6 dB", "6.00"},     {"b4Gain", "+3.3", "3.25"},
      {"b4Gain", "-40", "-18.00"},   {"b4Gain", "loud", nullptr},    {"trim", "-3 dB", "-3.00"},
      {"trim", "0.1", "0.00"},       {"b1Slope", "24 dB/oct", "24"}, {"b1Slope", "30", "24"},
      {"b2Mode", "lr", "LR"},        {"b2Mode", "3", "R"},           {"b2Type", "Peak", "peak"},
      {"bypass", "On", "on"},        {"dither", "ON", "on"},         {"dither", "0", "off"},
      {"b2Width", "1 oct", "1.0"},   {"b2Width", "octave", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " \"" + c.typed + "\"");
    const int i = RowOf(c.symbol);
    const std::optional<int32_t> v = ValueOfText(i, c.typed);
    if (c.value == nullptr) {
      EXPECT_EQ(v, std::nullopt);
    } else {
      // Fatal, because reading *v from an empty optional below would be undefined.
      ASSERT_TRUE(v.has_value());
      // Compared as text, which keeps the table free of the parameter's internal units.
      EXPECT_EQ(ValueAsText(i, *v), c.value);
    }
  }
}

}  // namespace
}  // namespace kv
