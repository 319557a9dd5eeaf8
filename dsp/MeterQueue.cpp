/*
 * Turns a buffer of stereo samples into two meter steps and hands them from the audio thread to
 * the position thread through a ring of stamped entries. Measure finds the peaks, maps them to
 * steps, applies the fall-back and publishes the entry by moving the write index. TakeDue walks
 * from the read index towards that write index and stops at the first entry whose stamp lies ahead
 * of the given position. The held levels belong to the measuring side alone.
 */
#include "dsp/MeterQueue.h"

#include <emmintrin.h>

#include <algorithm>

namespace kv {

const int32_t kMeterThresholds[kMeterSteps] = {
    8747,    8747,    10194,   11642,   13090,   14538,   15986,   17434,   20321,   23206,
    26091,   28976,   31861,   34746,   40499,   46249,   51999,   57749,   63499,   69249,
    80708,   92169,   103630,  115091,  126552,  138013,  159475,  180936,  202397,  223858,
    245319,  266780,  310932,  355084,  399236,  443388,  487540,  531692,  619688,  707683,
    795678,  883673,  971668,  1059663, 1098594, 1137521, 1176448, 1215375, 1254302, 1293229,
    1332156, 1384147, 1436130, 1488113, 1540096, 1592079, 1644062, 1696045, 1748028, 1800011,
    1851994, 1903977, 1955960, 2007943, 2059926, 2111909, 2193939, 2275963, 2357987, 2440011,
    2522035, 2604059, 2686083, 2768107, 2850131, 2932155, 3014179, 3096203, 3178227, 3260251,
    3342275, 3486735, 3631195, 3775655, 3920115, 4064575, 4209035, 4454895, 4700752, 4946609,
    5192466, 5438323, 5684180, 5930037, 6175894, 6421751, 6667608, 6913465, 7159322, 7405179,
    7651036, 7896893, 8142750, 8388607,
};

int32_t MeterStep(int32_t peak) {
  // The thresholds are sorted, so the steps reached form a prefix: its
  // length, found by halving (every count below 128 is a sum of these).
  int32_t k = 0;
#pragma GCC unroll 7
  // The bound check comes first, since k + half can pass the table's end. A peak of 10000 takes
  // only half = 2 (8747 <= 10000), then fails at 10194, giving 2; full scale takes 64, 32 and 8,
  // giving 104.
  for (int32_t half = 64; half > 0; half /= 2)
    if (k + half <= kMeterSteps && kMeterThresholds[k + half - 1] <= peak) k += half;
  return k;
}

void ChannelPeaks(const int32_t* frames, uint32_t frameCount, int32_t& left, int32_t& right) {
  // As floats: words of magnitude up to 2^24 convert exactly, and larger
  // ones round only among values beyond full scale, in any rounding mode;
  // the most negative word's magnitude, 2^31, is a float too.
  const __m128 noSign = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  __m128 peaks = _mm_setzero_ps();  // left, right, left, right
  uint32_t i = 0;
  for (; i + 2 <= frameCount; i += 2) {
    const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frames + 2 * i));
    peaks = _mm_max_ps(peaks, _mm_and_ps(_mm_cvtepi32_ps(words), noSign));
  }
  // An odd last frame is loaded as 8 bytes, so nothing past the buffer is read; the zeroed upper
  // lanes cannot raise a peak.
  if (i < frameCount) {
    const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(frames + 2 * i));
    peaks = _mm_max_ps(peaks, _mm_and_ps(_mm_cvtepi32_ps(words), noSign));
  }
  // Folds the second frame's lanes onto the first's, then clamps, which also brings 2^31 into
  // range before the conversion to int.
  peaks = _mm_min_ps(_mm_max_ps(peaks, _mm_movehl_ps(peaks, peaks)), _mm_set1_ps(8388607.0f));
  left = _mm_cvttss_si32(peaks);
  right = _mm_cvttss_si32(_mm_shuffle_ps(peaks, peaks, 1));
}

void MeterQueue::Reset() {
  writeIndex_.store(0, std::memory_order_relaxed);
  readIndex_.store(0, std::memory_order_relaxed);
  heldLeft_ = heldRight_ = 0;
  entries_[0].left.store(0, std::memory_order_relaxed);
  entries_[0].right.store(0, std::memory_order_relaxed);
  entries_[0].stamp.store(kUnwrittenStamp, std::memory_order_release);
}

void MeterQueue::Measure(const int32_t* frames, uint32_t frameCount, uint32_t stamp, int32_t decay) {
  int32_t peakLeft, peakRight;
  ChannelPeaks(frames, frameCount, peakLeft, peakRight);
  // A louder buffer raises the level at once, a quieter one lowers it gradually: held 80, decay 3
  // and a new step of 50 give 77. As MeterStep is at least 0, the level cannot go negative.
  heldLeft_ = std::max(MeterStep(peakLeft), heldLeft_ - decay);
  heldRight_ = std::max(MeterStep(peakRight), heldRight_ - decay);

  uint32_t w = writeIndex_.load(std::memory_order_relaxed);
  entries_[w].stamp.store(stamp, std::memory_order_relaxed);
  entries_[w].left.store(heldLeft_, std::memory_order_relaxed);
  entries_[w].right.store(heldRight_, std::memory_order_relaxed);
  w = (w + 1) % kMeterQueueLength;
  entries_[w].stamp.store(kUnwrittenStamp, std::memory_order_relaxed);
  // Pairs with the acquire load in TakeDue: a reader that sees the new index also sees the entry's
  // stamp and levels, which is why those stores can be relaxed.
  writeIndex_.store(w, std::memory_order_release);
}

bool MeterQueue::TakeDue(uint32_t position, int32_t& left, int32_t& right) {
  uint32_t w = writeIndex_.load(std::memory_order_acquire);
  uint32_t r = readIndex_.load(std::memory_order_relaxed);
  bool taken = false;
  // With stamps 100, 200, 300 and position 250, this passes 100, returns the levels of 200 and
  // leaves 300 queued. When nothing is due, left and right keep the caller's values.
  while (r != w && position >= entries_[r].stamp.load(std::memory_order_relaxed)) {
    left = entries_[r].left.load(std::memory_order_relaxed);
    right = entries_[r].right.load(std::memory_order_relaxed);
    r = (r + 1) % kMeterQueueLength;
    taken = true;
  }
  readIndex_.store(r, std::memory_order_relaxed);
  return taken;
}

}  // namespace kv
