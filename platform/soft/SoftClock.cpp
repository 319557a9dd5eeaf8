#include "platform/soft/SoftClock.h"

#include <algorithm>

namespace kv::platform {
namespace {

// Whether the calling thread is counted as running by the virtual clock: set
// when a waker counted it, cleared when it reported blocking.
thread_local bool countedRunning = false;

// A thread the driver woke that never blocks again is a fault of the code
// under test; the driver then goes on rather than hang the run.
constexpr auto kQuietLimit = std::chrono::seconds(10);

}  // namespace

uint64_t SoftClock::NowLong() const {
  std::lock_guard<std::mutex> hold(lock_);
  if (virtual_) return now_;
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

bool SoftClock::IsVirtual() const {
  std::lock_guard<std::mutex> hold(lock_);
  return virtual_;
}

bool SoftClock::OnDriverThread() const {
  std::lock_guard<std::mutex> hold(lock_);
  return virtual_ && driver_ == std::this_thread::get_id();
}

void SoftClock::UseVirtualTime(uint32_t start) {
  std::lock_guard<std::mutex> hold(lock_);
  now_ = start;
  virtual_ = true;
  driver_ = std::this_thread::get_id();
}

void SoftClock::Sleep(uint32_t milliseconds) {
  std::unique_lock<std::mutex> hold(lock_);
  if (!virtual_) {
    hold.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  if (driver_ == std::this_thread::get_id()) {
    hold.unlock();
    MoveTo(NowLong() + milliseconds);
    WakeDue();
    return;
  }
  if (milliseconds == 0) return;
  Sleeper self{now_ + milliseconds};
  sleepers_.push_back(&self);
  if (countedRunning) --running_;
  countedRunning = false;
  changed_.notify_all();
  changed_.wait(hold, [&] { return self.released; });
  countedRunning = true;
}

uint64_t SoftClock::NextWake() const {
  std::lock_guard<std::mutex> hold(lock_);
  uint64_t next = kNever;
  for (const Sleeper* s : sleepers_) next = std::min(next, s->wake);
  return next;
}

void SoftClock::MoveTo(uint64_t time) {
  std::unique_lock<std::mutex> hold(lock_);
  WaitQuiet(hold);  // nobody may still be about to sleep from the old time
  now_ = std::max(now_, time);
}

void SoftClock::WakeDue() {
  std::unique_lock<std::mutex> hold(lock_);
  const auto due = std::partition(sleepers_.begin(), sleepers_.end(), [&](const Sleeper* s) { return s->wake > now_; });
  for (auto s = due; s != sleepers_.end(); ++s) (*s)->released = true;
  running_ += static_cast<int>(sleepers_.end() - due);
  sleepers_.erase(due, sleepers_.end());
  changed_.notify_all();
  WaitQuiet(hold);
}

void SoftClock::WaitUntilQuiet() {
  std::unique_lock<std::mutex> hold(lock_);
  WaitQuiet(hold);
}

void SoftClock::WaitQuiet(std::unique_lock<std::mutex>& hold) {
  changed_.wait_for(hold, kQuietLimit, [&] { return running_ <= 0; });
}

void SoftClock::Blocking() {
  std::lock_guard<std::mutex> hold(lock_);
  if (countedRunning) --running_;
  countedRunning = false;
  changed_.notify_all();
}

void SoftClock::Woken() {
  std::lock_guard<std::mutex> hold(lock_);
  ++running_;
}

void SoftClock::WakeWithdrawn() {
  std::lock_guard<std::mutex> hold(lock_);
  --running_;
  changed_.notify_all();
}

void SoftClock::Running() { countedRunning = true; }

}  // namespace kv::platform
