// Each kernel table's half-band decimator against the ring's sums, bit for
// bit, for every output count from none to past two of the kernels' blocks:
// every remainder of their groups of outputs, and windows that start at any
// parity of the history.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "dsp/HalfBand.h"
#include "dsp/Kernels.h"

namespace kv {
namespace {

// Channel c of the output whose 267-entry window ends at z[newest], formed as
// the reference forms it on its ring.
double WindowSum(const double (*z)[2], uint32_t newest, int c) {
  const double* w = z[newest - (kHalfBandTaps - 1)];
  double sum = 0.0;
  for (int t = 0; t < kHalfBandCentre; t += 2) {
    const double pair = w[2 * t + c] + w[2 * (kHalfBandTaps - 1 - t) + c];
    sum = sum + kHalfBandSide[(kHalfBandCentre - t - 1) / 2] * pair;
  }
  return sum + kHalfBandCentreTap * w[2 * kHalfBandCentre + c];
}

TEST(Decimator, EveryTableGivesTheRingsSumsForEveryCount) {
  constexpr uint32_t kMostOutputs = 600;
  std::mt19937 random(7);
  // Mantissas and exponents at random, so that any other order of the sums
  // rounds differently somewhere.
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  alignas(16) double z[kHalfBandTaps + 2 * kMostOutputs + 1][2];
  for (auto& pair : z)
    for (double& v : pair) v = std::ldexp(mantissa(random), exponent(random));
  alignas(16) double out[kMostOutputs + 1][2];

  for (const Kernels* kernels : {&Sse2Kernels(), AvxKernels()}) {
    if (kernels == nullptr || (kernels == AvxKernels() && !DetectCpu().avx)) continue;
    SCOPED_TRACE(kernels->name);
    for (uint32_t newest : {kHalfBandTaps - 1, kHalfBandTaps}) {
      for (uint32_t count = 0; count <= kMostOutputs; ++count) {
        for (auto& pair : out) pair[0] = pair[1] = -7.0;
        kernels->decimatePairs(reinterpret_cast<const __m128d*>(z), newest, count, reinterpret_cast<__m128d*>(out));
        for (uint32_t i = 0; i < count; ++i)
          for (int c = 0; c < 2; ++c) {
            const double expected = WindowSum(z, newest + 2 * i, c);
            const double got = out[i][c];
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
                << "output " << i << " of " << count << ", channel " << c << ", newest " << newest << ": " << got
                << ", not " << expected;
          }
        ASSERT_EQ(out[count][0], -7.0) << "written past output " << count;
      }
    }
  }
}

}  // namespace
}  // namespace kv
