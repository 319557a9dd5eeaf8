// The worker thread's wake-up, the re-entrant lock, the clock and the
// module's file name.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/soft/SoftPlatform.h"

namespace kv::platform {
namespace {

// Polls a thread's exit code as shutdown does, with a generous real-time limit
// so that a lost wake-up fails the test instead of hanging it.
uint32_t WaitForExit(Platform& p, ThreadHandle t) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  uint32_t code = p.ThreadExitCode(t);
  while (code == kThreadStillActive && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    code = p.ThreadExitCode(t);
  }
  return code;
}

struct Handshake {
  Platform* platform = nullptr;
  ThreadHandle self = 0;
  std::atomic<bool> runs{false};
  std::atomic<bool> mayGoOn{false};
};

// Between deciding to suspend and suspending, it waits for the test to have
// resumed it already: the case a plain suspend/resume pair gets wrong.
uint32_t SuspendsLate(void* argument) {
  auto* h = static_cast<Handshake*>(argument);
  h->runs = true;
  while (!h->mayGoOn) std::this_thread::yield();
  h->platform->SuspendWorkerThread(h->self);
  return 7;
}

TEST(SoftWorkerThread, StartsOnlyWhenResumedAndKeepsAnEarlyResume) {
  SoftPlatform soft;
  Handshake h;
  h.platform = &soft;
  h.self = soft.CreateWorkerThread(SuspendsLate, &h);
  ASSERT_NE(h.self, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(h.runs);
  EXPECT_EQ(soft.ThreadExitCode(h.self), kThreadStillActive);

  soft.ResumeWorkerThread(h.self);  // the start
  while (!h.runs) std::this_thread::yield();
  soft.ResumeWorkerThread(h.self);  // the drag start that comes before the suspension
  h.mayGoOn = true;
  EXPECT_EQ(WaitForExit(soft, h.self), 7u);
  soft.CloseThread(h.self);
}

struct Loop {
  Platform* platform = nullptr;
  ThreadHandle self = 0;
  std::atomic<int> stop{0};
  std::atomic<int> cycles{0};
};

// The drag thread's shape: run, suspend itself, end on the stop flag.
uint32_t SuspendingLoop(void* argument) {
  auto* l = static_cast<Loop*>(argument);
  while (l->stop == 0) {
    ++l->cycles;
    l->platform->SuspendWorkerThread(l->self);
  }
  return 0;
}

TEST(SoftWorkerThread, StopFlagAndOneResumeEndIt) {
  for (bool everResumed : {false, true}) {
    SoftPlatform soft;
    Loop l;
    l.platform = &soft;
    l.self = soft.CreateWorkerThread(SuspendingLoop, &l);
    if (everResumed) {
      soft.ResumeWorkerThread(l.self);
      while (l.cycles == 0) std::this_thread::yield();
    }
    l.stop = 1;
    soft.ResumeWorkerThread(l.self);
    EXPECT_EQ(WaitForExit(soft, l.self), 0u) << everResumed;
    soft.CloseThread(l.self);
  }
}

TEST(SoftWorkerThread, PlatformEndsWithAThreadNeverResumed) {
  std::atomic<bool> ran{false};
  {
    SoftPlatform soft;
    soft.CreateWorkerThread([](void* a) -> uint32_t {
      static_cast<std::atomic<bool>*>(a)->store(true);
      return 0;
    }, &ran);
  }
  EXPECT_FALSE(ran);
}

TEST(SoftLock, OwnerTakesItAgainOthersWait) {
  SoftPlatform soft;
  const LockHandle lock = soft.CreateLock();
  soft.Lock(lock);
  soft.Lock(lock);  // re-entrant: no deadlock
  std::atomic<bool> taken{false};
  std::thread other([&] {
    soft.Lock(lock);
    taken = true;
    soft.Unlock(lock);
  });
  soft.Unlock(lock);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(taken);  // still held once
  soft.Unlock(lock);
  other.join();
  EXPECT_TRUE(taken);
  soft.DeleteLock(lock);
}

TEST(SoftClock, VirtualTimeMovesOnlyBySleepAndTheTest) {
  SoftPlatform soft;
  soft.UseVirtualClock(0xFFFFFF00u);
  EXPECT_EQ(soft.TickCount(), 0xFFFFFF00u);
  soft.Sleep(80);
  EXPECT_EQ(soft.TickCount(), 0xFFFFFF50u);
  soft.AdvanceClock(0x100);
  EXPECT_EQ(soft.TickCount(), 0x50u);  // wraps like the real counter
}

TEST(SoftModuleFileName, IsAWindowsPathAndCanBeSet) {
  SoftPlatform soft;
  char name[260];
  const int length = soft.ModuleFileName(name, sizeof name);
  ASSERT_GT(length, 3);
  EXPECT_EQ(std::string(name, 3), "Z:\\");
  soft.SetModuleFileName("D:\\Audio\\Effects\\mod.dll");
  char small[8];
  EXPECT_EQ(soft.ModuleFileName(small, sizeof small), 7);
  EXPECT_STREQ(small, "D:\\Audi");
}

}  // namespace
}  // namespace kv::platform
