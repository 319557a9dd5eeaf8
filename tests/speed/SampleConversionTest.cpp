// The fast path requantises a left/right pair without 64-bit integers; it
// must give the scalar conversion's sample for every value within its exact
// range, NaN included, and report every value beyond it, which the fast
// path then converts again with the scalar conversion; so must every kernel
// table's conversion of spans.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "dsp/Kernels.h"
#include "dsp/ProcessingSteps.h"
#include "dsp/SampleConversion.h"

namespace kv {
namespace {

// The sample, or nothing when the value was reported as beyond the range.
std::optional<int32_t> Packed(double v, double trim, uint32_t fresh, uint32_t previous) {
  const double d = static_cast<double>(static_cast<int32_t>(fresh - previous)) + 0.5;
  __m128d largest = _mm_setzero_pd();
  __m128i s = ToSamplePair(_mm_set_pd(0.0, v), _mm_set1_pd(trim), _mm_set_pd(0.0, d), largest);
  if (!(_mm_cvtsd_f64(largest) < kExactPairLimit)) return std::nullopt;
  return _mm_cvtsi128_si32(s);
}

// Zero, halves, NaN and infinities; every power of two from tiny to beyond
// saturation and its neighbours (the method's limits lie at 2^23, 2^51 and
// 2^56, times 2^24); and values of every magnitude in between.
std::vector<double> EdgeValues() {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0, -0.0, 0.25, -0.25, 0.5, -0.5, 0.9999999999999999, -0.9999999999999999,
                                1.0, -1.0, 8388607.0, -8388608.0, 1e-300, -1e-300, 4.9e-324, inf, -inf,
                                std::numeric_limits<double>::quiet_NaN()};
  for (int e = -60; e <= 80; ++e) {
    const double p = std::ldexp(1.0, e);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, inf), p * 1.5, p + 0.5})
      values.insert(values.end(), {v, -v});
  }
  return values;
}

std::vector<double> TestValues() {
  std::vector<double> values = EdgeValues();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> exponent(-30.0, 40.0), mantissa(1.0, 2.0);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::ldexp(mantissa(random), static_cast<int>(exponent(random)));
    values.push_back(random() % 2 ? v : -v);
  }
  return values;
}

TEST(SampleConversion, PairConversionEqualsTheScalarOneOrReportsTheValue) {
  const std::vector<double> values = TestValues();
  const uint32_t draws[] = {0, 1, 0x7FFFFF, 0x800000, 0xFFFFFE, 0xFFFFFF};
  for (double v : values)
    for (double trim : {1.0, 2.0, 0.23713})
      for (uint32_t fresh : draws)
        for (uint32_t previous : draws) {
          const std::optional<int32_t> packed = Packed(v, trim, fresh, previous);
          const double x = std::fabs(v * trim * 16777216.0);
          if (!packed) {
            ASSERT_FALSE(x < kExactPairLimit) << "v " << v << " reported though within the range";
            continue;
          }
          ASSERT_EQ(*packed, ToSample(v, trim, fresh, previous))
              << "v " << v << " trim " << trim << " fresh " << fresh << " previous " << previous;
        }
}

// Spans of every length up to a few registers of frames, with one trim or a
// trim per frame, mostly within the exact range and some with a value beyond
// it somewhere; the values and draws where a sample steps are frequent.
// Every kernel table's requantisation on each.
TEST(SampleConversion, SpansEqualTheScalarConversionFrameByFrame) {
  const std::vector<double> values = TestValues(), edgeValues = EdgeValues();
  const uint32_t edges[] = {0, 1, 0x7FFFFF, 0x800000, 0xFFFFFE, 0xFFFFFF};
  std::vector<const Kernels*> usable;
  for (const Kernels* kernels : BuiltKernels())
    if (kernels->runsOn(DetectCpu())) usable.push_back(kernels);
  std::mt19937 random(11);
  std::vector<double> small, smallEdges;
  for (double v : values)
    if (std::fabs(v) < 1e7) small.push_back(v);
  for (double v : edgeValues)
    if (std::fabs(v) < 1e7) smallEdges.push_back(v);
  constexpr uint32_t kLongest = 17;
  for (int span = 0; span < 20000; ++span) {
    const uint32_t n = 1 + random() % kLongest;
    const bool perFrame = random() % 3 == 0, wild = random() % 4 == 0;
    __m128d y[kLongest];
    double trims[kLongest];
    uint32_t draws[2 + 2 * kLongest];
    for (uint32_t& d : draws) d = random() % 2 ? edges[random() % 6] : random() & 0xFFFFFF;
    const double trim = random() % 2 ? 1.0 : 0.1 + (random() % 1000) / 100.0;
    for (uint32_t i = 0; i < n; ++i) {
      const bool edge = random() % 2 == 0;
      const std::vector<double>& from = wild ? (edge ? edgeValues : values) : (edge ? smallEdges : small);
      y[i] = _mm_set_pd(from[random() % from.size()], from[random() % from.size()]);
      trims[i] = perFrame && random() % 2 ? 0.1 + (random() % 1000) / 100.0 : trim;
    }
    for (const Kernels* kernels : usable) {
      int32_t out[2 * kLongest + 1];
      out[2 * n] = -7;
      kernels->requantisePairs(y, n, perFrame ? trims : nullptr, trim, draws, out);
      ASSERT_EQ(out[2 * n], -7) << kernels->name << ": written past frame " << n;
      for (uint32_t i = 0; i < n; ++i)
        for (int lane = 0; lane < 2; ++lane) {
          const double v = reinterpret_cast<const double*>(&y[i])[lane];
          ASSERT_EQ(out[2 * i + lane], ToSample(v, trims[i], draws[2 + 2 * i + lane], draws[2 * i + lane]))
              << kernels->name << ": span " << span << " of " << n << " frames, frame " << i << ", lane " << lane
              << ", v " << v;
        }
    }
  }
}

TEST(SampleConversion, BothLanesConvertIndependently) {
  __m128d largest = _mm_setzero_pd();
  const __m128i s = ToSamplePair(_mm_set_pd(-3.75, 1000.5), _mm_set1_pd(1.0), _mm_set_pd(5.5, -8.5), largest);
  int32_t got[4];
  std::memcpy(got, &s, sizeof got);
  EXPECT_EQ(got[0], ToSample(1000.5, 1.0, 0, 9));
  EXPECT_EQ(got[1], ToSample(-3.75, 1.0, 5, 0));
}

}  // namespace
}  // namespace kv
