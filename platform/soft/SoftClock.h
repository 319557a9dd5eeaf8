// The soft window system's millisecond clock: real time by default; in
// virtual mode it stands still except where the driver moves it, so timed
// behaviour (a 200 ms click, 80 ms drag cycles) runs exactly and fast.
//
// Virtual mode has one driver thread, the one that switched it on: the
// thread that plays the input and runs the windows. When the driver sleeps,
// the clock jumps forward by itself. Any other thread that sleeps blocks
// until the driver has moved the clock past its wake time. The driver moves
// the clock in steps, one wake time at a time, and after each step waits
// until every thread it woke has blocked again (asleep here, or suspended
// as a worker), so what the other threads do between two instants is done
// before the driver looks. Worker threads report when they block and wake
// (Blocking, Woken), which is how the driver knows.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace kv::platform {

class SoftClock {
 public:
  static constexpr uint64_t kNever = ~uint64_t{0};

  uint32_t Now() const { return static_cast<uint32_t>(NowLong()); }
  // The virtual time without wrap-around (real time: milliseconds since start).
  uint64_t NowLong() const;
  bool IsVirtual() const;
  bool OnDriverThread() const;
  void Sleep(uint32_t milliseconds);
  // The calling thread becomes the driver.
  void UseVirtualTime(uint32_t start);

  // Driver only: returns when every thread it woke, or that a worker resume
  // set running, has blocked again.
  void WaitUntilQuiet();
  // Driver only: the earliest wake time of a sleeping thread, or kNever
  // (meaningful once the others are quiet).
  uint64_t NextWake() const;
  // Driver only: once the others are quiet, moves the clock to `time`
  // (never backwards) without waking anyone, so input of that instant can
  // arrive first; then WakeDue wakes the threads due by now and returns when
  // all of them are blocked again.
  void MoveTo(uint64_t time);
  void WakeDue();

  // For threads that block elsewhere (worker suspension, the end of the
  // thread): the calling thread is about to block; a waker has woken
  // another thread; the calling thread runs again after such a wake-up.
  void Blocking();
  void Woken();
  // A wake-up counted by Woken whose thread never came to be.
  void WakeWithdrawn();
  void Running();

 private:
  void WaitQuiet(std::unique_lock<std::mutex>& hold);

  // A blocked thread's wake time; only WakeDue releases it, so it counts as
  // running from the moment it is let go.
  struct Sleeper {
    uint64_t wake;
    bool released = false;
  };

  mutable std::mutex lock_;
  std::condition_variable changed_;
  bool virtual_ = false;
  std::thread::id driver_;
  uint64_t now_ = 0;
  std::vector<Sleeper*> sleepers_;  // blocked non-driver threads
  int running_ = 0;                 // non-driver participants not blocked
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace kv::platform
