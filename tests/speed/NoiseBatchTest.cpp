// The fast path draws a chunk's dither values at once: the batches and the
// single draws must continue one MT19937 sequence across refills.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dsp/Dither.h"

namespace kv {
namespace {

TEST(NoiseBatch, BatchesAndSingleDrawsFollowOneMersenneTwisterSequence) {
  for (uint32_t seed : {5489u, 1u, 0xFFFFFFFFu, 1700000000u}) {
    std::mt19937 reference(seed);
    Dither d;
    d.Seed(seed);
    // Batch sizes around the 624-word refill: inside, exactly at and across it.
    const uint32_t sizes[] = {0, 1, 3, 4, 623, 1, 624, 625, 7, 1300, 2, 1248, 5, 4096, 0, 13};
    std::vector<uint32_t> batch;
    for (uint32_t size : sizes) {
      batch.assign(size + 1, 0xDEADBEEFu);
      d.Fill24(batch.data(), size);
      for (uint32_t i = 0; i < size; ++i)
        ASSERT_EQ(batch[i], reference() & 0xFFFFFFu) << "seed " << seed << ", batch of " << size << ", value " << i;
      EXPECT_EQ(batch[size], 0xDEADBEEFu) << "written beyond the batch";
      ASSERT_EQ(d.Next24(), reference() & 0xFFFFFFu) << "single draw after a batch of " << size;
    }
  }
}

}  // namespace
}  // namespace kv
