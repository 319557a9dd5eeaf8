// The response graph's numbers: each band's analog magnitude response in dB
// at every graph column, cached per band so that changing one band costs one
// band's evaluation, and the per-channel-mode totals drawn from them.
//
// Column x of the curve rectangle shows log10 f = v, formed by adding 0.0065
// once per column from 1.0 at its left edge (GraphAxis.h); the sections'
// analog descriptions are evaluated at s = j 2 pi 10^v, so the graph does not
// depend on the sample rate or the high-quality switch.
#pragma once

#include "dsp/CoefficientStore.h"
#include "graph/GraphAxis.h"
#include "params/DerivedValues.h"
#include "params/ParamBlock.h"

namespace kv {

constexpr int kColumns = kLastColumn + 1;

struct BandResponse {
  double db[8][kColumns] = {};  // rows for bands 1..7, indexed by window column
};

// Totals per channel mode 1..5 (LR, L, R, M, S) and column.
struct ModeTotals {
  double db[6][kColumns] = {};
};

// Level of one section at angular frequency omega: 20 log10 |H|, or -144.0
// where |H| is exactly 0 (a zero denominator gives H = 0).
double SectionLevelDb(const AnalogCoefficients& c, double omegaRadPerSec);

// Recomputes the row of `band` (1..7), or all rows for -1; other values none.
// Then forms every column's totals from all seven rows.
void ComputeBandResponse(BandResponse& cache, ModeTotals& totals, const ParamBlock& live,
                         const DerivedValues& derived, const CoefficientStore& coefficients, int band);

}  // namespace kv
