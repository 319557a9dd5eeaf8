/*
 * Evaluates the bands' analog sections at every graph column and sums their decibels by channel
 * mode, which equals multiplying the responses in series. The totals are rebuilt from all cached
 * rows, so a pass over all bands (-1) must come before single-band updates can give full totals.
 */
#include "graph/BandResponse.h"

#include <cmath>

#include "dsp/SectionResponse.h"
#include "params/ApplyParameter.h"

namespace kv {

double SectionLevelDb(const AnalogCoefficients& c, double omega) {
  const std::complex<double> h = AnalogResponse(c, omega);
  const double m = std::sqrt(h.real() * h.real() + h.imag() * h.imag());
  return m == 0.0 ? -144.0 : 20.0 * std::log10(m);
}

namespace {

// Slope 3 counts the second section three times: -3 dB from the first and -6 dB from the second
// give -3 - 6 - 12 = -21 dB.
double CutLevelDb(const CoefficientStore& store, int first, int32_t slope, double omega) {
  double level = SectionLevelDb(store.Section(first).analog, omega);
  if (slope > 1) {
    const double repeated = SectionLevelDb(store.Section(first + 1).analog, omega);
    level += repeated;
    if (slope == 3) level += repeated + repeated;
  }
  return level;
}

double BandLevelDb(const ParamBlock& live, const DerivedValues& derived, const CoefficientStore& store,
                   int band, double omega) {
  if (LiveWord(live, ModeParam(band)) <= 0) return 0.0;
  if (band == 1) return CutLevelDb(store, kB1First, LiveWord(live, b1Slope), omega);
  if (band == 7) return CutLevelDb(store, kB7First, LiveWord(live, b7Slope), omega);
  // Negated so that a NaN gain gives 0 dB as well, instead of spreading into the totals.
  if (!(std::fabs(derived.bandGainDb[band]) > 0.0)) return 0.0;
  return SectionLevelDb(store.Section(band).analog, omega);
}

}  // namespace

void ComputeBandResponse(BandResponse& cache, ModeTotals& totals, const ParamBlock& live,
                         const DerivedValues& derived, const CoefficientStore& coefficients, int band) {
  int32_t modes[8] = {};
  for (int b = 1; b <= 7; ++b) modes[b] = LiveWord(live, ModeParam(b));
  double v = 1.0;
  for (int x = kFirstColumn; x <= kLastColumn; ++x) {
    const double omega = std::pow(10.0, v) * 6.28318530717958;
    for (int m = 1; m <= 5; ++m) totals.db[m][x] = 0.0;
    for (int b = 1; b <= 7; ++b) {
      if (band == b || band == -1) cache.db[b][x] = BandLevelDb(live, derived, coefficients, b, omega);
      // The range check keeps modes outside 1..5 from indexing past the totals' rows.
      if (modes[b] >= 1 && modes[b] <= 5) totals.db[modes[b]][x] += cache.db[b][x];
    }
    v += kDecadesPerColumn;
  }
}

}  // namespace kv
