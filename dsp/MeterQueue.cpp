#include "dsp/MeterQueue.h"

#include <algorithm>
#include <cstdlib>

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
  for (int32_t k = kMeterSteps; k >= 1; --k)
    if (kMeterThresholds[k - 1] <= peak) return k;
  return 0;
}

void MeterQueue::Reset() {
  writeIndex_.store(0, std::memory_order_relaxed);
  readIndex_.store(0, std::memory_order_relaxed);
  heldLeft_ = heldRight_ = 0;
  entries_[0].left.store(0, std::memory_order_relaxed);
  entries_[0].right.store(0, std::memory_order_relaxed);
  entries_[0].stamp.store(kUnwrittenStamp, std::memory_order_release);
}

namespace {
// |sample| clamped to full scale, without overflowing on the most negative word.
int32_t Magnitude(int32_t sample) {
  int64_t m = std::llabs(static_cast<int64_t>(sample));
  return static_cast<int32_t>(std::min<int64_t>(m, 8388607));
}
}  // namespace

void MeterQueue::Measure(const int32_t* frames, uint32_t frameCount, uint32_t stamp, int32_t decay) {
  int32_t peakLeft = 0, peakRight = 0;
  for (uint32_t i = 0; i < frameCount; ++i) {
    peakLeft = std::max(peakLeft, Magnitude(frames[2 * i]));
    peakRight = std::max(peakRight, Magnitude(frames[2 * i + 1]));
  }
  heldLeft_ = std::max(MeterStep(peakLeft), heldLeft_ - decay);
  heldRight_ = std::max(MeterStep(peakRight), heldRight_ - decay);

  uint32_t w = writeIndex_.load(std::memory_order_relaxed);
  entries_[w].stamp.store(stamp, std::memory_order_relaxed);
  entries_[w].left.store(heldLeft_, std::memory_order_relaxed);
  entries_[w].right.store(heldRight_, std::memory_order_relaxed);
  w = (w + 1) % kMeterQueueLength;
  entries_[w].stamp.store(kUnwrittenStamp, std::memory_order_relaxed);
  writeIndex_.store(w, std::memory_order_release);
}

bool MeterQueue::TakeDue(uint32_t position, int32_t& left, int32_t& right) {
  uint32_t w = writeIndex_.load(std::memory_order_acquire);
  uint32_t r = readIndex_.load(std::memory_order_relaxed);
  bool taken = false;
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
