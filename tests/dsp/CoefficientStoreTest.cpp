// The coefficient store's hand-over between a designing thread and the audio
// thread: every copy is one design whole, never words of two, and a copy of a
// design comes with everything its writer did before publishing it.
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

// The reader that copies a design has synchronised with its writer: what the
// writer did before the store (here a plain write) is there once the copy
// shows the design. A relaxed hand-off would pass this on x86 too, but it
// orders nothing: ThreadSanitizer then reports the read of `made` as a data
// race, so the sanitizer run checks the protocol.
TEST(CoefficientStore, ACopyOfADesignSeesWhatItsWriterDidBeforePublishingIt) {
  FilterSection x{}, y{};
  x.digital = {1, 0, 0, 0, 0};
  y.digital = {0.5, -0.25, 0.125, -0.0625, 0.03125};
  CoefficientStore store;
  store.Store(kB4, x, 0);
  double made = 0;
  std::thread writer([&] {
    made = 440.0;
    store.Store(kB4, y, 0);
  });
  DigitalCoefficients out[kSectionCount];
  do {
    store.Snapshot(out);
  } while (!Same(out[kB4], y.digital));
  EXPECT_EQ(made, 440.0);
  writer.join();
}

}  // namespace
}  // namespace kv
