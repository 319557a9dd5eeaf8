// The fixed building blocks of processing: noise source, half-band taps,
// meter steps and queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "dsp/Dither.h"
#include "dsp/HalfBand.h"
#include "dsp/MeterQueue.h"

namespace kv {
namespace {

TEST(Dither, SeededWith5489ItGivesTheReferenceSequenceMaskedTo24Bits) {
  Dither d;
  d.Seed(5489);
  // The published first outputs of MT19937 for seed 5489.
  const uint32_t reference[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
  for (uint32_t r : reference) EXPECT_EQ(d.Next24(), r & 0xFFFFFFu);
  // The 10000th output, the standard's own check value.
  d.Seed(5489);
  for (int i = 0; i < 9999; ++i) d.Next24();
  EXPECT_EQ(d.Next24(), 4123659995u & 0xFFFFFFu);
}

TEST(HalfBand, TapsAreSymmetricWithTheirStatedSums) {
  double all = 0.0, even = 0.0;
  for (int k = 0; k < kHalfBandTaps; ++k) {
    EXPECT_EQ(HalfBandTap(k), HalfBandTap(kHalfBandTaps - 1 - k));
    if ((k - kHalfBandCentre) % 2 == 0 && k != kHalfBandCentre) {
      EXPECT_EQ(HalfBandTap(k), 0.0);
    }
  }
  for (int k = 0; k < kHalfBandTaps; ++k) all += HalfBandTap(k);
  for (int k = 0; k < kHalfBandTaps; k += 2) even += HalfBandTap(k);
  EXPECT_NEAR(all, 1.0000000000000007, 4e-16);
  EXPECT_NEAR(even, 0.4999999999979892, 4e-16);
  EXPECT_EQ(HalfBandTap(133), 0.5000000000020115);
  EXPECT_EQ(HalfBandTap(132), 0.31811663147707064);
  EXPECT_EQ(HalfBandTap(0), 7.87137e-12);
}

TEST(Meter, StepsFollowTheThresholds) {
  struct Case {
    int32_t peak, step;
  } cases[] = {{0, 0}, {8746, 0}, {8747, 2}, {10194, 3}, {8388606, 103}, {8388607, 104}};
  for (const Case& c : cases) EXPECT_EQ(MeterStep(c.peak), c.step) << c.peak;
}

// The step as the plain scan from the top finds it.
int32_t ScannedStep(int32_t peak) {
  for (int32_t k = kMeterSteps; k >= 1; --k)
    if (kMeterThresholds[k - 1] <= peak) return k;
  return 0;
}

TEST(Meter, StepsAtAndAroundEveryThresholdAreThoseOfThePlainScan) {
  std::vector<int32_t> peaks = {INT32_MIN, -1, 0, 1, INT32_MAX};
  for (int32_t t : kMeterThresholds)
    for (int32_t d : {-1, 0, 1}) peaks.push_back(t + d);
  for (int32_t peak : peaks) EXPECT_EQ(MeterStep(peak), ScannedStep(peak)) << peak;
}

// Every awkward word at every position of buffers of 1 to 7 frames, on the
// channel it lands on, the rest of the buffer at a quieter level.
TEST(Meter, ChannelPeaksAreTheLargestClampedMagnitudesOfEveryWord) {
  auto magnitude = [](int32_t w) { return static_cast<int32_t>(std::min<int64_t>(std::llabs(int64_t{w}), 8388607)); };
  const int32_t words[] = {INT32_MIN, INT32_MIN + 1, -16777217, -16777216, -8388609, -8388608, -8388607, -8747,
                           -1,        0,             1,         8746,      8388606,  8388607,  8388608,  16777215,
                           16777217,  INT32_MAX - 63, INT32_MAX};
  for (uint32_t frames = 1; frames <= 7; ++frames)
    for (uint32_t at = 0; at < 2 * frames; ++at)
      for (int32_t w : words) {
        // One word beyond the buffer, loud, that no peak may see.
        std::vector<int32_t> v(2 * frames + 1, 5);
        v[2 * frames] = INT32_MIN;
        for (uint32_t i = 0; i < 2 * frames; ++i) v[i] = i % 3 == 0 ? -7 : 6;
        v[at] = w;
        int32_t expected[2] = {0, 0};
        for (uint32_t i = 0; i < 2 * frames; ++i) expected[i % 2] = std::max(expected[i % 2], magnitude(v[i]));
        int32_t left = -1, right = -1;
        ChannelPeaks(v.data(), frames, left, right);
        ASSERT_EQ(left, expected[0]) << w << " at word " << at << " of " << frames << " frames";
        ASSERT_EQ(right, expected[1]) << w << " at word " << at << " of " << frames << " frames";
      }
  int32_t left = -1, right = -1;
  ChannelPeaks(nullptr, 0, left, right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
}

TEST(Meter, LevelsFallBackByTheDecayAndOnlyTheNewestDueEntryIsTaken) {
  MeterQueue q;
  q.Reset();
  std::vector<int32_t> loud = {8388607, -8388608}, quiet = {0, 0};
  q.Measure(loud.data(), 1, 100, 2);
  for (uint32_t stamp = 200; stamp <= 400; stamp += 100) q.Measure(quiet.data(), 1, stamp, 2);
  int32_t l = -1, r = -1;
  EXPECT_FALSE(q.TakeDue(99, l, r));
  ASSERT_TRUE(q.TakeDue(100, l, r));
  EXPECT_EQ(l, 104);
  EXPECT_EQ(r, 104);  // the most negative sample clamps to full scale
  ASSERT_TRUE(q.TakeDue(350, l, r));  // 200 and 300 are due: 300 wins
  EXPECT_EQ(l, 100);
  ASSERT_TRUE(q.TakeDue(1000, l, r));
  EXPECT_EQ(l, 98);
  EXPECT_FALSE(q.TakeDue(2000, l, r));  // empty
}

}  // namespace
}  // namespace kv
