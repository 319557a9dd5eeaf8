// Shared measures and parameter ranges for the filter design tests.
#pragma once

#include <cmath>
#include <complex>
#include <vector>

#include "dsp/FilterSection.h"
#include "dsp/SectionResponse.h"

namespace kv::test {

inline constexpr double kTwoPi = 6.28318530717958;

inline double Db(std::complex<double> h) { return 20 * std::log10(std::abs(h)); }

inline double DigitalDb(const DigitalCoefficients& c, double freqHz, double sampleRate) {
  return Db(DigitalResponse(c, kTwoPi * freqHz / sampleRate));
}

inline double AnalogDb(const AnalogCoefficients& c, double freqHz) {
  return Db(AnalogResponse(c, kTwoPi * freqHz));
}

// Largest pole magnitude of 1 + a1/z + a2/z^2.
inline double PoleRadius(const DigitalCoefficients& c) {
  const double disc = c.a1 * c.a1 - 4 * c.a2;
  if (disc < 0) return std::sqrt(c.a2);
  const double root = std::sqrt(disc);
  return std::fmax(std::fabs((-c.a1 + root) / 2), std::fabs((-c.a1 - root) / 2));
}

// Poles clearly inside the unit circle: the widest peak at 20 kHz and 44.1 kHz,
// the nearest to Nyquist the tables come, keeps them about 2e-7 inside.
inline bool IsStable(const DigitalCoefficients& c) { return PoleRadius(c) < 1 - 1e-7; }

inline bool IsFinite(const FilterSection& s) {
  const DigitalCoefficients& d = s.digital;
  const AnalogCoefficients& a = s.analog;
  for (double v : {d.b0, d.b1, d.b2, d.a1, d.a2}) {
    if (!std::isfinite(v)) return false;
  }
  for (std::complex<double> v : {a.n2, a.n1, a.n0, a.d2, a.d1, a.d0}) {
    if (!std::isfinite(v.real()) || v.imag() != 0) return false;
  }
  return true;
}

// The parameter values the value tables can produce.
inline std::vector<double> AllGainsDb() {
  std::vector<double> v;
  for (int i = 0; i <= 144; ++i) v.push_back(-18 + 0.25 * i);
  return v;
}

inline std::vector<double> AllWidths() {
  std::vector<double> v;
  for (int i = 1; i <= 40; ++i) v.push_back(i / 10.0);
  return v;
}

inline std::vector<double> AllFrequenciesHz() {
  std::vector<double> v;
  for (int i = 0; i <= 84; ++i) v.push_back(16 + i);
  for (int i = 85; i <= 173; ++i) v.push_back(110 + 10 * (i - 85));
  for (int i = 174; i <= 364; ++i) v.push_back(1000 + 100 * (i - 174));
  return v;
}

// Host rates from the lowest to the highest any host runs, each also doubled
// for high quality.
inline std::vector<double> DesignRates() {
  std::vector<double> v;
  for (double r : {8000.0, 11025.0, 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0, 768000.0}) {
    v.push_back(r);
    v.push_back(2 * r);
  }
  return v;
}

}  // namespace kv::test
