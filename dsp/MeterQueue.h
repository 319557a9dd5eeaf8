// Output metering: each processed buffer's peak levels, queued with the
// buffer's position so that the meters are drawn when the host plays that
// position rather than when it processes it.
//
// Levels are steps 0..104 on a piecewise-linear amplitude scale from about
// -60 dBFS to full scale (104 lights the clip mark). One writer (the audio
// thread) and one reader (the position thread): the writer stores an entry
// and marks the next one unwritten before it publishes the new write index.
#pragma once

#include <atomic>
#include <cstdint>

namespace kv {

constexpr int kMeterQueueLength = 512;
constexpr uint32_t kUnwrittenStamp = 4294967295u;
constexpr int kMeterSteps = 104;

// Sample magnitude at which each step starts.
extern const int32_t kMeterThresholds[kMeterSteps];

// The step of a peak magnitude: the largest k in 1..104 with T[k-1] <= peak, else 0.
int32_t MeterStep(int32_t peak);

// The largest |sample| of each channel over interleaved stereo frames,
// clamped to full scale (8388607); 0 for no frames.
void ChannelPeaks(const int32_t* frames, uint32_t frameCount, int32_t& left, int32_t& right);

class MeterQueue {
 public:
  // The start of an assignment: empty queue, held levels 0.
  void Reset();
  // Audio thread: the peaks of `frameCount` stereo frames, fallen back from
  // the held levels by at most `decay` steps.
  void Measure(const int32_t* frames, uint32_t frameCount, uint32_t stamp, int32_t decay);
  // Position thread: the levels of the newest entry due at `position`, if
  // any; due entries before it are skipped.
  bool TakeDue(uint32_t position, int32_t& left, int32_t& right);

 private:
  struct Entry {
    std::atomic<uint32_t> stamp{0};
    std::atomic<int32_t> left{0}, right{0};
  };
  // The writer writes the entries and the write index; the reader reads them.
  Entry entries_[kMeterQueueLength];
  std::atomic<uint32_t> writeIndex_{0};
  // The reader's, but the writer's Reset clears it too.
  std::atomic<uint32_t> readIndex_{0};
  int32_t heldLeft_ = 0, heldRight_ = 0;  // the writer's own
};

}  // namespace kv
