// The coefficient store's hand-over between a designing thread and the audio
// thread: every copy is one design whole, never words of two.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "dsp/CoefficientStore.h"

namespace kv {
namespace {

bool Same(const DigitalCoefficients& a, const DigitalCoefficients& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A writer flips section B4 between two designs that differ in every word
// while the reader copies the store: each copy of B4 is all X or all Y. The
// reader goes on until many of its copies overlapped a store (the count of
// stores moved during the copy), so the two threads really ran together.
TEST(CoefficientStore, ASectionIsNeverReadHalfOfOneDesignAndHalfOfAnother) {
  FilterSection x{}, y{};
  x.digital = {1.5, -2.25, 0.75, -1.125, 0.5};
  y.digital = {-0.5, 2.5, -0.25, 1.75, -0.125};
  CoefficientStore store;
  store.Store(kB4, x, 0);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (uint32_t n = 1; !done.load(std::memory_order_relaxed); ++n) store.Store(kB4, n % 2 != 0 ? y : x, 0);
  });
  constexpr long kOverlaps = 100000, kMostReads = 100000000;
  long seenX = 0, seenY = 0, torn = 0, overlaps = 0;
  for (long reads = 0; reads < kMostReads && overlaps < kOverlaps; ++reads) {
    DigitalCoefficients out[kSectionCount];
    const uint32_t before = store.Publications();
    store.Snapshot(out);
    if (store.Publications() != before) ++overlaps;
    if (Same(out[kB4], x.digital)) ++seenX;
    else if (Same(out[kB4], y.digital)) ++seenY;
    else ++torn;
  }
  done = true;
  writer.join();
  EXPECT_EQ(torn, 0) << torn << " copies mixing the two designs, of " << seenX + seenY + torn;
  EXPECT_EQ(overlaps, kOverlaps) << "the writer hardly ran while the reader did";
  EXPECT_GT(seenX, 0);
  EXPECT_GT(seenY, 0);
}

}  // namespace
}  // namespace kv
