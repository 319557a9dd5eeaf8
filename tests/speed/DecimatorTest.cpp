// Each kernel table's half-band decimator against the ring's sums, bit for
// bit: for every output count from none to a whole history line (every
// remainder of their groups of outputs), windows that start at either
// parity, and runs of calls along the line that keep what the kernel laid
// out between them, with one table or with the tables taking turns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "dsp/HalfBand.h"
#include "dsp/Kernels.h"
#include "dsp/ProcessState.h"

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

// A history line of random pairs: mantissas and exponents at random, so that
// any other order of the sums rounds differently somewhere.
struct RandomLine {
  alignas(16) double z[kHistoryLineLength][2];
  explicit RandomLine(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (auto& pair : z)
      for (double& v : pair) v = std::ldexp(mantissa(random), exponent(random));
  }
};

std::vector<const Kernels*> UsableKernels() {
  std::vector<const Kernels*> usable;
  for (const Kernels* kernels : BuiltKernels())
    if (kernels->runsOn(DetectCpu())) usable.push_back(kernels);
  return usable;
}

// Runs one call and compares its outputs with the ring's sums.
void ExpectRingSums(const Kernels& kernels, const RandomLine& line, uint32_t newest, uint32_t count,
                    DecimatorLayout& layout) {
  constexpr uint32_t kMostOutputs = (kHistoryLineLength - kHalfBandTaps) / 2 + 1;
  alignas(16) static double out[kMostOutputs + 1][2];
  for (auto& pair : out) pair[0] = pair[1] = -7.0;
  kernels.decimatePairs(reinterpret_cast<const __m128d*>(line.z), newest, count, reinterpret_cast<__m128d*>(out),
                        layout);
  for (uint32_t i = 0; i < count; ++i)
    for (int c = 0; c < 2; ++c) {
      const double expected = WindowSum(line.z, newest + 2 * i, c);
      const double got = out[i][c];
      ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
          << "output " << i << " of " << count << ", channel " << c << ", newest " << newest << ": " << got
          << ", not " << expected;
    }
  ASSERT_EQ(out[count][0], -7.0) << "written past output " << count;
}

TEST(Decimator, EveryTableGivesTheRingsSumsForEveryCount) {
  static const RandomLine line(7);
  auto layout = std::make_unique<DecimatorLayout>();
  for (const Kernels* kernels : UsableKernels()) {
    SCOPED_TRACE(kernels->name);
    for (uint32_t newest : {kHalfBandTaps - 1, kHalfBandTaps})
      for (uint32_t count = 0; newest + 2 * count <= kHistoryLineLength + 1; ++count) {
        layout->Forget();
        ExpectRingSums(*kernels, line, newest, count, *layout);
        if (HasFatalFailure()) return;
      }
  }
}

// As the buffers call it: windows moving on by what the calls before took,
// the layout kept between calls; each run starts again from the front, at
// either parity, on the layout the run before left.
TEST(Decimator, CallsAlongTheLineKeepTheirLayout) {
  static const RandomLine line(11);
  auto layout = std::make_unique<DecimatorLayout>();
  std::mt19937 random(3);
  std::uniform_int_distribution<uint32_t> counts(0, 70);
  for (const Kernels* kernels : UsableKernels()) {
    SCOPED_TRACE(kernels->name);
    for (uint32_t start : {kHalfBandTaps - 1, kHalfBandTaps, kHalfBandTaps + 40}) {
      for (uint32_t newest = start; newest < kHistoryLineLength;) {
        const uint32_t count = std::min(counts(random), (kHistoryLineLength - 1 - newest) / 2 + 1);
        ExpectRingSums(*kernels, line, newest, count, *layout);
        if (HasFatalFailure()) return;
        // An empty call moves on by a frame, as the dropped ones at a start do.
        newest += count == 0 ? 2 : 2 * count;
      }
    }
  }
}

// The tables lay the window out in entries of their own width: a layout one
// table left is never read as another's, when the table in use changes
// between buffers.
TEST(Decimator, ALayoutAnotherTableLeftIsLaidOutAgain) {
  static const RandomLine line(13);
  auto layout = std::make_unique<DecimatorLayout>();
  const std::vector<const Kernels*> usable = UsableKernels();
  uint32_t turn = 0;
  for (uint32_t newest = kHalfBandTaps; newest + 2 * 40 <= kHistoryLineLength + 1; newest += 2 * 40) {
    const Kernels& kernels = *usable[turn++ % usable.size()];
    SCOPED_TRACE(kernels.name);
    ExpectRingSums(kernels, line, newest, 40, *layout);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace kv
