// Soft system services: module name, clock, the lock and the worker thread.
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/soft/SoftFaults.h"
#include "platform/soft/SoftPlatform.h"

namespace kv::platform {
namespace {

// The file this backend was linked into, as Wine writes a Unix path.
std::string OwnModulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModulePlatform), &info) == 0 || info.dli_fname == nullptr)
    return "";
  char full[PATH_MAX];
  if (realpath(info.dli_fname, full) == nullptr) return "";
  std::string path = std::string("Z:") + full;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

void SoftPlatform::SetModuleFileName(const char* path) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  moduleFileName_ = path != nullptr ? path : "";
}

int SoftPlatform::ModuleFileName(char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  std::string name;
  {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    if (moduleFileName_.empty()) moduleFileName_ = OwnModulePath();
    name = moduleFileName_;
  }
  const int length = std::min(static_cast<int>(name.size()), size - 1);
  std::memcpy(buffer, name.data(), static_cast<size_t>(length));
  buffer[length] = 0;
  return length;
}

uint32_t SoftPlatform::TickCount() { return clock_->Now(); }

// The driver's sleep is time passing on the desktop: input arrives meanwhile.
void SoftPlatform::Sleep(uint32_t milliseconds) {
  if (clock_->OnDriverThread()) AdvanceClock(milliseconds);
  else clock_->Sleep(milliseconds);
}

void* SoftPlatform::AllocateGlobalBlock(std::size_t bytes) {
  return SoftFaultStrikes(SoftFault::BlockAllocation) ? nullptr : std::malloc(bytes);
}

void SoftPlatform::FreeGlobalBlock(void* block) {
  if (block != nullptr) RecordDeletion(reinterpret_cast<Handle>(block));
  std::free(block);
}

LockHandle SoftPlatform::CreateLock() {
  return MadeOrNull([&] {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    return locks_.Add(std::make_unique<SoftLock>());
  });
}

void SoftPlatform::DeleteLock(LockHandle lock) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  if (locks_.Remove(lock) != nullptr) RecordDeletion(lock);
}

// The lock is taken outside the object lock: a thread waiting for it must
// not keep other threads from drawing.
void SoftPlatform::Lock(LockHandle lock) {
  SoftLock* l = nullptr;
  {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    l = locks_.Find(lock);
  }
  if (l != nullptr) l->mutex.lock();
}

void SoftPlatform::Unlock(LockHandle lock) {
  SoftLock* l = nullptr;
  {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    l = locks_.Find(lock);
  }
  if (l != nullptr) l->mutex.unlock();
}

ThreadHandle SoftPlatform::CreateWorkerThread(ThreadProc proc, void* argument) {
  if (proc == nullptr) return 0;
  return MadeOrNull([&] {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    return threads_.Add(std::make_unique<SoftWorker>(proc, argument, clock_));
  });
}

void SoftPlatform::ResumeWorkerThread(ThreadHandle thread) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  if (SoftWorker* w = threads_.Find(thread)) w->Resume();
}

void SoftPlatform::SuspendWorkerThread(ThreadHandle thread) {
  SoftWorker* w = nullptr;
  {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    w = threads_.Find(thread);
  }
  if (w != nullptr) w->SuspendSelf();
}

uint32_t SoftPlatform::ThreadExitCode(ThreadHandle thread) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftWorker* w = threads_.Find(thread);
  return w != nullptr ? w->ExitCode() : 0;
}

// A soft send is a call on the sender's thread, so a worker never waits for
// this thread to serve it.
void SoftPlatform::WaitForWorkerEnd(ThreadHandle thread) {
  while (ThreadExitCode(thread) == kThreadStillActive) Sleep(1);
}

void SoftPlatform::CloseThread(ThreadHandle thread) {
  std::unique_ptr<SoftWorker> closed;
  {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    closed = threads_.Remove(thread);
  }
  if (closed != nullptr) RecordDeletion(thread, closed->ExitCode() == kThreadStillActive);
}

}  // namespace kv::platform
