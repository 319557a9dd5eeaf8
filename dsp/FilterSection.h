// One second-order section in its two descriptions.
//
// The digital description runs on the audio at the processing rate:
//   H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
// The analog description is what the response graph evaluates at s = j*Omega:
//   H(s) = (N2 s^2 + N1 s + N0) / (D2 s^2 + D1 s + D0),
// with Omega in radians per second; designs write real values (imaginary 0).
#pragma once

#include <complex>

namespace kv {

// Added once in every section step: keeps the feedback out of denormals.
constexpr double kDenormalGuard = 1e-20;

struct DigitalCoefficients {
  double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  bool operator==(const DigitalCoefficients&) const = default;
};

struct AnalogCoefficients {
  std::complex<double> n2, n1, n0, d2, d1, d0;
  bool operator==(const AnalogCoefficients&) const = default;
};

struct FilterSection {
  DigitalCoefficients digital;
  AnalogCoefficients analog;
  bool operator==(const FilterSection&) const = default;
};

// Indexes of the nine sections of one assignment, in their fixed order.
enum SectionIndex : int {
  kB1First = 0, kB1Repeated = 1,
  kB2 = 2, kB3 = 3, kB4 = 4, kB5 = 5, kB6 = 6,
  kB7First = 7, kB7Repeated = 8,
  kSectionCount = 9,
};

}  // namespace kv
