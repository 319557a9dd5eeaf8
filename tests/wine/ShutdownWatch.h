// Shutdown's order as a host can see it from outside the DLL: the threads
// FxInit starts are told from the process's others by a snapshot before and
// after it, and a hook on the window thread notes, when the editor's window
// is destroyed, whether they still run. The editor must close first, while
// the drag thread runs, and the thread must have ended once shutdown returns.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kv::wine {

class ShutdownWatch {
 public:
  void BeforeInit() { before_ = ProcessThreads(); }
  void AfterInit() {
    for (DWORD id : ProcessThreads())
      if (std::find(before_.begin(), before_.end(), id) == before_.end()) started_.push_back(id);
  }
  // The threads FxInit started (the drag thread only).
  size_t StartedThreads() const { return started_.size(); }

  // Around the shutdown command, on the window thread.
  void Watch() {
    current = this;
    hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
  }
  void StopWatching() {
    UnhookWindowsHookEx(hook_);
    current = nullptr;
  }
  bool EditorClosedWhileTheThreadRan() const { return editorClosed_ && runningWhenClosed_; }

  bool AnyStartedThreadRuns() const {
    for (DWORD id : started_) {
      const HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, id);
      if (thread == nullptr) continue;
      DWORD code = 0;
      const bool running = GetExitCodeThread(thread, &code) && code == STILL_ACTIVE;
      CloseHandle(thread);
      if (running) return true;
    }
    return false;
  }

 private:
  static std::vector<DWORD> ProcessThreads() {
    std::vector<DWORD> ids;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
      if (entry.th32OwnerProcessID == GetCurrentProcessId()) ids.push_back(entry.th32ThreadID);
    CloseHandle(snapshot);
    return ids;
  }

  static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l) {
    char name[16] = {};
    if (code == HCBT_DESTROYWND && current != nullptr && GetClassNameA(reinterpret_cast<HWND>(w), name, sizeof name) &&
        std::strcmp(name, "FX_PLUGIN") == 0) {
      current->editorClosed_ = true;
      current->runningWhenClosed_ = current->AnyStartedThreadRuns();
    }
    return CallNextHookEx(nullptr, code, w, l);
  }

  static inline ShutdownWatch* current = nullptr;
  std::vector<DWORD> before_, started_;
  HHOOK hook_ = nullptr;
  bool editorClosed_ = false, runningWhenClosed_ = false;
};

}  // namespace kv::wine
