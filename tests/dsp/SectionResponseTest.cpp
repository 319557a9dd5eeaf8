#include "dsp/SectionResponse.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(SectionResponse, AnalogEvaluatesTheRationalFunctionAtJOmega) {
  // (s^2 + 2) / (s + 1) at s = 2j: (-2) / (1 + 2j) = -0.4 + 0.8j.
  const AnalogCoefficients c{1, 0, 2, 0, 1, 1};
  const std::complex<double> h = AnalogResponse(c, 2.0);
  EXPECT_NEAR(h.real(), -0.4, 1e-15);
  EXPECT_NEAR(h.imag(), 0.8, 1e-15);
}

TEST(SectionResponse, ZeroDenominatorGivesZeroInsteadOfInfinity) {
  EXPECT_EQ(AnalogResponse(AnalogCoefficients{}, 1000.0), std::complex<double>(0.0));
  // 1 / (s^2 + 1) has its pole exactly at Omega = 1.
  EXPECT_EQ(AnalogResponse(AnalogCoefficients{0, 0, 1, 1, 0, 1}, 1.0), std::complex<double>(0.0));
  // 1 / (1 - 1/z) at DC.
  EXPECT_EQ(DigitalResponse(DigitalCoefficients{1, 0, 0, -1, 0}, 0.0), std::complex<double>(0.0));
}

TEST(SectionResponse, DigitalEvaluatesOnTheUnitCircle) {
  // The two-point average: 1 at DC, (1 - j) / 2 at a quarter of the rate.
  const DigitalCoefficients avg{0.5, 0.5, 0, 0, 0};
  EXPECT_NEAR(std::abs(DigitalResponse(avg, 0.0) - 1.0), 0, 1e-15);
  const std::complex<double> h = DigitalResponse(avg, 3.14159265358979 / 2);
  EXPECT_NEAR(h.real(), 0.5, 1e-15);
  EXPECT_NEAR(h.imag(), -0.5, 1e-15);
  // 1 / (1 - 0.5/z) at DC is 2.
  EXPECT_NEAR(std::abs(DigitalResponse(DigitalCoefficients{1, 0, 0, -0.5, 0}, 0.0)), 2, 1e-15);
}

}  // namespace
}  // namespace kv
