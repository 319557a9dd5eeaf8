// The soft window system's millisecond clock: real time by default; in
// virtual mode it stands still except where Sleep or the test advance it, so
// timed behaviour can be tested without waiting.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace kv::platform {

class SoftClock {
 public:
  uint32_t Now() const;
  void Sleep(uint32_t milliseconds);
  void UseVirtualTime(uint32_t start);
  void Advance(uint32_t milliseconds) { virtualNow_.fetch_add(milliseconds); }

 private:
  std::atomic<bool> virtual_{false};
  std::atomic<uint32_t> virtualNow_{0};
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace kv::platform
