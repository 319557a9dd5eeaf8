// Every kernel table's float channel conversions against the values they
// stand for, bit for bit: frames in steps plus the denormal guard (silence
// for a NaN or an infinity), each followed by its zero in high-quality mode;
// frames out times their factor, rounded to floats. Every length up to a few
// of the widest table's steps, so that every remainder is met, on values of
// every magnitude, and nothing written beyond the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "dsp/FilterSection.h"
#include "dsp/FloatFrames.h"
#include "dsp/Kernels.h"

namespace kv {
namespace {

constexpr uint32_t kLongest = 40;

std::vector<const Kernels*> UsableKernels() {
  std::vector<const Kernels*> usable;
  for (const Kernels* kernels : BuiltKernels())
    if (kernels->runsOn(DetectCpu())) usable.push_back(kernels);
  return usable;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Floats of every magnitude, and the ones a conversion could get wrong.
std::vector<float> ChannelValues(unsigned seed) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> values = {0.0f,    -0.0f,  1.0f,    -1.0f, FLT_MAX, -FLT_MAX,
                               FLT_MIN, 1e-45f, -1e-40f, inf,   -inf,    std::numeric_limits<float>::quiet_NaN()};
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
  std::uniform_int_distribution<int> exponent(-140, 127);
  while (values.size() < 2 * kLongest) values.push_back(std::ldexp(mantissa(random), exponent(random)));
  std::shuffle(values.begin(), values.end(), random);
  return values;
}

double InSteps(float x) { return (std::isfinite(x) ? static_cast<double>(x) : 0.0) * kToSteps + kDenormalGuard; }

TEST(FloatFrames, EveryTableReadsTheChannelsAsFramesInSteps) {
  const std::vector<float> left = ChannelValues(1), right = ChannelValues(2);
  const double untouched = -7.0;
  for (const Kernels* kernels : UsableKernels()) {
    SCOPED_TRACE(kernels->name);
    for (uint32_t step : {1u, 2u})
      for (uint32_t n = 0; n <= kLongest; ++n) {
        alignas(16) double z[2 * kLongest + 1][2];
        for (auto& pair : z) pair[0] = pair[1] = untouched;
        kernels->readFloatFrames(left.data(), right.data(), n, reinterpret_cast<__m128d*>(z), step);
        for (uint32_t i = 0; i < n; ++i) {
          ASSERT_TRUE(SameBits(z[step * i][0], InSteps(left[i])) && SameBits(z[step * i][1], InSteps(right[i])))
              << "step " << step << ", " << n << " frames: frame " << i << " is " << z[step * i][0] << ", "
              << z[step * i][1] << " for " << left[i] << ", " << right[i];
          if (step == 2) {
            ASSERT_TRUE(SameBits(z[2 * i + 1][0], 0.0) && SameBits(z[2 * i + 1][1], 0.0))
                << n << " frames: the zero after frame " << i;
          }
        }
        ASSERT_EQ(z[step * n][0], untouched) << "step " << step << ": written past " << n << " frames";
      }
  }
}

TEST(FloatFrames, EveryTableStoresTheFramesTimesTheirFactorAsFloats) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-160, 140);
  alignas(16) double y[kLongest][2];
  for (auto& pair : y)
    for (double& v : pair) v = std::ldexp(mantissa(random), exponent(random));
  y[3][0] = std::numeric_limits<double>::quiet_NaN(), y[5][1] = -std::numeric_limits<double>::infinity();
  y[7][0] = -0.0, y[8][1] = 1e-320;
  const float untouched = -7.0f;
  for (const Kernels* kernels : UsableKernels()) {
    SCOPED_TRACE(kernels->name);
    for (double factor : {kFromSteps, 0.7 * kFromSteps})
      for (uint32_t n = 0; n <= kLongest; ++n) {
        float l[kLongest + 1], r[kLongest + 1];
        std::fill(l, l + kLongest + 1, untouched), std::fill(r, r + kLongest + 1, untouched);
        kernels->storeFloatFrames(reinterpret_cast<const __m128d*>(y), n, factor, l, r);
        for (uint32_t i = 0; i < n; ++i)
          ASSERT_TRUE(SameBits(l[i], static_cast<float>(y[i][0] * factor)) &&
                      SameBits(r[i], static_cast<float>(y[i][1] * factor)))
              << n << " frames: frame " << i << " is " << l[i] << ", " << r[i];
        ASSERT_TRUE(l[n] == untouched && r[n] == untouched) << "written past " << n << " frames";
      }
  }
}

}  // namespace
}  // namespace kv
