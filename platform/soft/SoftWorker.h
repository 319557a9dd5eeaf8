// The soft window system's worker thread: created suspended, suspended and
// resumed by a wake-up flag under a mutex, so a resume that comes while the
// thread is still running is kept for its next self-suspension. It tells the
// clock when it blocks and wakes, so virtual time waits for it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/platform.h"
#include "platform/soft/SoftClock.h"

namespace kv::platform {

class SoftWorker {
 public:
  SoftWorker(ThreadProc proc, void* argument, std::shared_ptr<SoftClock> clock);
  // Joins a thread that has ended or never ran; a thread still inside its
  // procedure is let go (as closing a thread handle does), keeping the state
  // it uses alive.
  ~SoftWorker();

  void Resume();
  void SuspendSelf();
  uint32_t ExitCode() const { return state_->exitCode.load(); }

 private:
  struct State {
    std::mutex lock;
    std::condition_variable woken;
    bool wake = false;
    bool waiting = false;
    bool started = false;
    bool abandoned = false;  // ended before its first resume
    std::atomic<uint32_t> exitCode{kThreadStillActive};
    std::shared_ptr<SoftClock> clock;
    void Wait(std::unique_lock<std::mutex>& hold);
  };
  static void Run(std::shared_ptr<State> state, ThreadProc proc, void* argument);

  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace kv::platform
