// The complex response of one section, the single evaluation shared by the
// response graph and the tests.
#pragma once

#include <cmath>
#include <complex>

#include "dsp/FilterSection.h"

namespace kv {

// H(s) at s = j*omega (rad/s): num = (N2 s^2 + N1 s) + N0 over the same for D, with
// s^2 formed as s*s. A denominator that is exactly 0 gives 0.
inline std::complex<double> AnalogResponse(const AnalogCoefficients& c, double omegaRadPerSec) {
  const std::complex<double> s(0.0, omegaRadPerSec);
  const std::complex<double> s2 = s * s;
  const std::complex<double> num = (c.n2 * s2 + c.n1 * s) + c.n0;
  const std::complex<double> den = (c.d2 * s2 + c.d1 * s) + c.d0;
  if (den.real() * den.real() + den.imag() * den.imag() == 0.0) return 0.0;
  return num / den;
}

// H(z) at z = e^{j*omega} (rad/sample); a denominator that is exactly 0 gives 0.
inline std::complex<double> DigitalResponse(const DigitalCoefficients& c, double omegaRadPerSample) {
  const std::complex<double> z1(std::cos(omegaRadPerSample), -std::sin(omegaRadPerSample));
  const std::complex<double> z2 = z1 * z1;
  const std::complex<double> num = (c.b0 + c.b1 * z1) + c.b2 * z2;
  const std::complex<double> den = (1.0 + c.a1 * z1) + c.a2 * z2;
  if (den.real() * den.real() + den.imag() * den.imag() == 0.0) return 0.0;
  return num / den;
}

}  // namespace kv
