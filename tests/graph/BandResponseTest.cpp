/*
 * Checks the per-band level rows and the per-mode totals that ComputeBandResponse forms from an
 * assignment's coefficients. Setting a parameter through the fixture applies it, so the
 * coefficients follow at once, but the cached rows and totals move only when Compute is called.
 * Expected levels are read at graph columns, so each frequency is first rounded to the nearest
 * column.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/FilterDesign.h"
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

TEST(BandResponse, RecomputingOneBandLeavesTheOtherRowsCached) {
  Bands b;
  b.Set(b2Mode, "LR");
  b.Set(b2Gain, "6.00");
  b.Set(b3Mode, "LR");
  b.Set(b3Gain, "6.00");
  b.Compute(-1);
  const double before = b.cache.db[2][ColumnOf(80)];
  // The store now holds the new coefficients while row 2 still shows +6 dB, so a recompute of the
  // wrong row would be seen.
  b.Set(b2Gain, "-6.00");  // changed without recomputing band 2
  b.Compute(3);
  EXPECT_EQ(b.cache.db[2][ColumnOf(80)], before);
  b.Compute(0);  // no band: rows untouched, totals formed again
  EXPECT_EQ(b.cache.db[2][ColumnOf(80)], before);
}

TEST(BandResponse, AZeroDenominatorGivesTheFloorLevel) {
  AnalogCoefficients zero{};
  EXPECT_EQ(SectionLevelDb(zero, 1000.0), -144.0);
}

}  // namespace
}  // namespace kv
