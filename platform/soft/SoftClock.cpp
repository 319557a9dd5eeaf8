#include "platform/soft/SoftClock.h"

#include <thread>

namespace kv::platform {

uint32_t SoftClock::Now() const {
  if (virtual_.load()) return virtualNow_.load();
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SoftClock::Sleep(uint32_t milliseconds) {
  if (!virtual_.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  virtualNow_.fetch_add(milliseconds);
  std::this_thread::yield();  // let other threads run as a real sleep would
}

void SoftClock::UseVirtualTime(uint32_t start) {
  virtualNow_.store(start);
  virtual_.store(true);
}

}  // namespace kv::platform
