// The fixed building blocks of processing: noise source, half-band taps,
// meter steps and queue.
#include <gtest/gtest.h>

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
