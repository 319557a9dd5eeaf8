// Module name, clock, the lock and the worker thread.
#include <algorithm>

#include "platform/win32/Win32Platform.h"

namespace kv::platform {
namespace {

static_assert(kThreadStillActive == STILL_ACTIVE);

// The worker waits on an auto-reset event both before it first runs and
// whenever it suspends itself, so a resume that comes first stays set.
struct Worker {
  ThreadProc proc;
  void* argument;
  HANDLE wake;
  HANDLE thread;
};

DWORD WINAPI WorkerEntry(LPVOID parameter) {
  Worker* worker = static_cast<Worker*>(parameter);
  WaitForSingleObject(worker->wake, INFINITE);
  return worker->proc(worker->argument);
}

Worker* WorkerOf(ThreadHandle thread) { return reinterpret_cast<Worker*>(thread); }

}  // namespace

int Win32Platform::ModuleFileName(char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const DWORD length = GetModuleFileNameA(ModuleInstance(), buffer, static_cast<DWORD>(size));
  // Older systems leave a cut name unterminated.
  const int kept = std::min(static_cast<int>(length), size - 1);
  buffer[kept] = 0;
  return kept;
}

uint32_t Win32Platform::TickCount() { return GetTickCount(); }

void Win32Platform::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

void* Win32Platform::AllocateGlobalBlock(std::size_t bytes) { return GlobalAlloc(GMEM_FIXED, bytes); }

void Win32Platform::FreeGlobalBlock(void* block) {
  if (block != nullptr) GlobalFree(block);
}

LockHandle Win32Platform::CreateLock() {
  auto* section = new CRITICAL_SECTION;
  InitializeCriticalSection(section);
  return reinterpret_cast<LockHandle>(section);
}

void Win32Platform::DeleteLock(LockHandle lock) {
  if (lock == 0) return;
  auto* section = reinterpret_cast<CRITICAL_SECTION*>(lock);
  DeleteCriticalSection(section);
  delete section;
}

void Win32Platform::Lock(LockHandle lock) {
  if (lock != 0) EnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(lock));
}

void Win32Platform::Unlock(LockHandle lock) {
  if (lock != 0) LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(lock));
}

ThreadHandle Win32Platform::CreateWorkerThread(ThreadProc proc, void* argument) {
  if (proc == nullptr) return 0;
  auto* worker = new Worker{proc, argument, CreateEventA(nullptr, FALSE, FALSE, nullptr), nullptr};
  DWORD id = 0;
  if (worker->wake != nullptr)
    worker->thread = CreateThread(nullptr, 0, WorkerEntry, worker, 0, &id);
  if (worker->thread == nullptr) {
    if (worker->wake != nullptr) CloseHandle(worker->wake);
    delete worker;
    return 0;
  }
  SetThreadPriority(worker->thread, THREAD_PRIORITY_NORMAL);
  return reinterpret_cast<ThreadHandle>(worker);
}

void Win32Platform::ResumeWorkerThread(ThreadHandle thread) {
  if (thread != 0) SetEvent(WorkerOf(thread)->wake);
}

void Win32Platform::SuspendWorkerThread(ThreadHandle thread) {
  if (thread != 0) WaitForSingleObject(WorkerOf(thread)->wake, INFINITE);
}

uint32_t Win32Platform::ThreadExitCode(ThreadHandle thread) {
  DWORD code = 0;
  if (thread == 0 || !GetExitCodeThread(WorkerOf(thread)->thread, &code)) return 0;
  return code;
}

// Serves the messages other threads send meanwhile: the worker may be
// waiting in a send to a window of this thread.
void Win32Platform::WaitForWorkerEnd(ThreadHandle thread) {
  if (thread == 0) return;
  HANDLE handle = WorkerOf(thread)->thread;
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE);
    if (woke != WAIT_OBJECT_0 + 1) return;  // ended, or the wait failed
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

void Win32Platform::CloseThread(ThreadHandle thread) {
  if (thread == 0) return;
  Worker* worker = WorkerOf(thread);
  DWORD code = 0;
  const bool ended = GetExitCodeThread(worker->thread, &code) && code != STILL_ACTIVE;
  CloseHandle(worker->thread);
  // A thread still running keeps using its record and event: leave them.
  if (!ended) return;
  CloseHandle(worker->wake);
  delete worker;
}

}  // namespace kv::platform
