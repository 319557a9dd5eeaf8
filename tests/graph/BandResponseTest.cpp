#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "dsp/FilterDesign.h"
#include "graph/BandMarkers.h"
#include "graph/BandResponse.h"
#include "params/ApplyParameter.h"
#include "params/OfflineEnvironment.h"
#include "params/ParamTable.h"

namespace kv {
namespace {

struct Bands {
  ParamBlock live;
  DerivedValues derived;
  CoefficientStore store;
  ProcessState process;
  BandResponse cache;
  ModeTotals totals;
  OfflineEnvironment env;
  Bands() {
    for (int p = 0; p < kParamCount; ++p) live.Set(p, Info(p).defaultValue);
    ApplyParameter(env, 0, Params(), -1);
  }
  AssignmentParams Params() { return {live, derived, store, process}; }
  void Set(int p, const char* text) {
    live.Set(p, *TextToValue(p, text));
    ApplyParameter(env, 0, Params(), p);
  }
  void Compute(int band) { ComputeBandResponse(cache, totals, live, derived, store, band); }
};

// Column of a frequency on the graph's axis.
int ColumnOf(double hz) { return 26 + static_cast<int>(std::lround((std::log10(hz) - 1.0) / 0.0065)); }

TEST(BandResponse, EveryBandOffOrAtZeroGainAddsNothing) {
  Bands b;
  b.Set(b2Mode, "LR");  // on, but at 0.00 dB
  b.Compute(-1);
  for (int m = 1; m <= 5; ++m)
    for (int x = kFirstColumn; x <= kLastColumn; ++x) ASSERT_EQ(b.totals.db[m][x], 0.0);
}

TEST(BandResponse, ABandsLevelLandsInItsModesTotalAtItsFrequency) {
  Bands b;
  b.Set(b4Gain, "6.00");
  b.Set(b4Freq, "1k0");
  b.Set(b4Mode, "M");
  b.Set(b3Gain, "-3.00");
  b.Set(b3Freq, "100");
  b.Set(b3Mode, "M");
  b.Set(b5Gain, "4.00");
  b.Set(b5Mode, "S");
  b.Compute(-1);
  // 1000 Hz lands on column 26 + 308 = 334, which stands for about 1005 Hz. The tolerance covers
  // that rounding and the small skirt of the other M band.
  EXPECT_NEAR(b.totals.db[4][ColumnOf(1000)], 6.0, 0.05);
  EXPECT_NEAR(b.totals.db[4][ColumnOf(100)], -3.0, 0.1);
  EXPECT_NEAR(b.totals.db[5][ColumnOf(7200)], 4.0, 0.05);
  for (int x = kFirstColumn; x <= kLastColumn; ++x) {
    ASSERT_EQ(b.totals.db[1][x], 0.0);
    ASSERT_EQ(b.totals.db[4][x], b.cache.db[3][x] + b.cache.db[4][x]);  // add in dB
  }
}

TEST(BandResponse, CutsCountTheirRepeatedSectionAsTheSlopeSays) {
  Bands b;
  b.Set(b1Mode, "LR");
  b.Set(b1Freq, "100");
  const int x = ColumnOf(50);
  b.Set(b1Slope, "12");
  b.Compute(1);
  // The expected level is taken at the column's own frequency: 50 Hz rounds to column 134, about
  // 50.35 Hz. At exactly 50 Hz the 1e-6 tolerance would fail.
  const double l0 = SectionLevelDb(b.store.Section(kB1First).analog, std::pow(10.0, 1 + 0.0065 * (x - 26)) * 6.28318530717958);
  EXPECT_NEAR(b.cache.db[1][x], l0, 1e-6);
  // This goes into live without being applied, so it must come before the slope, whose Set does
  // the applying.
  b.live.Set(hq, 1);  // 48 dB needs high quality
  b.Set(b1Slope, "48");
  b.Compute(1);
  EXPECT_NEAR(b.cache.db[1][ColumnOf(100)], -3.0, 0.05);
  // The maximally flat eighth-order cut is 37.4 dB down an octave below f0
  // and falls towards 48 dB per octave beyond.
  EXPECT_NEAR(b.cache.db[1][ColumnOf(50)], -37.4, 0.5);
  EXPECT_NEAR(b.cache.db[1][ColumnOf(12.5)] - b.cache.db[1][ColumnOf(25)], -48.0, 1.0);
}

// Each total, at every column, is the sum of the rows of the bands set to
// its mode, in band order.
void ExpectTotalsFromTheRows(const Bands& b) {
  for (int x = kFirstColumn; x <= kLastColumn; ++x) {
    double sums[6] = {};
    for (int band = 1; band <= 7; ++band) {
      const int32_t mode = b.live.Get(ModeParam(band));
      if (mode >= 1 && mode <= 5) sums[mode] += b.cache.db[band][x];
    }
    for (int m = 1; m <= 5; ++m) ASSERT_EQ(b.totals.db[m][x], sums[m]) << "mode " << m << ", column " << x;
  }
}

// A row is recomputed only for its band (or all bands), while the totals are
// formed again from all seven rows on every call, with the modes in force:
// totals scribbled over before each call come out whole.
TEST(BandResponse, RecomputingOneBandLeavesTheOtherRowsCached) {
  Bands b;
  b.Set(b2Mode, "LR");
  b.Set(b2Gain, "6.00");
  b.Set(b3Mode, "LR");
  b.Set(b3Gain, "6.00");
  b.Compute(-1);
  const BandResponse before = b.cache;
  b.Set(b2Gain, "-6.00");  // changed without recomputing band 2
  b.Set(b3Gain, "-3.00");
  b.totals = ModeTotals{};
  b.Compute(3);
  for (int band = 1; band <= 7; ++band) {
    if (band == 3) continue;
    for (int x = kFirstColumn; x <= kLastColumn; ++x) ASSERT_EQ(b.cache.db[band][x], before.db[band][x]) << band;
  }
  EXPECT_NE(std::memcmp(b.cache.db[3], before.db[3], sizeof before.db[3]), 0) << "band 3 recomputed";
  ExpectTotalsFromTheRows(b);

  // No band: no row changes, the totals follow a mode moved meanwhile.
  const BandResponse kept = b.cache;
  b.Set(b3Mode, "M");
  for (auto& mode : b.totals.db)
    for (double& db : mode) db = 99.0;
  b.Compute(0);
  for (int band = 1; band <= 7; ++band)
    for (int x = kFirstColumn; x <= kLastColumn; ++x) ASSERT_EQ(b.cache.db[band][x], kept.db[band][x]) << band;
  ExpectTotalsFromTheRows(b);
}

TEST(BandResponse, AZeroDenominatorGivesTheFloorLevel) {
  AnalogCoefficients zero{};
  EXPECT_EQ(SectionLevelDb(zero, 1000.0), -144.0);
}

// Markers sit at their band's frequency column and, for bands 2..6, at
// their gain's row, truncated towards zero; the cuts stay on 0 dB.
TEST(BandMarkers, FollowTheFrequencyGainAndRangeWords) {
  struct Case {
    const char* range;
    int word;
    const char* text;
    int band, x, y;
  } cases[] = {
      {"12", b2Freq, "80", 2, 164, 108},  {"12", b6Freq, "12k5", 6, 502, 108}, {"12", b1Freq, "16", 1, 57, 108},
      {"12", b4Freq, "1k0", 4, 333, 108}, {"6", b7Freq, "20k0", 7, 533, 108},  {"6", b2Gain, "18.00", 2, 164, -108},
      {"12", b5Gain, "-6.00", 5, 465, 144}, {"24", b3Gain, "-0.50", 3, 241, 109}, {"24", b3Gain, "0.50", 3, 241, 107},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Bands b;
    b.Set(graphRange, c.range);
    b.Set(c.word, c.text);
    const MarkerPlace m = BandMarker(b.derived, c.band);
    EXPECT_EQ(m.x, c.x);
    EXPECT_EQ(m.y, c.y);
  }
}

}  // namespace
}  // namespace kv
