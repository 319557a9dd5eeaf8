// What the Windows test programs share as hosts of the real DLL.
#pragma once

#include <windows.h>

#include <cstdio>

#include "host/FxPlugInInfo.h"

namespace kv::wine {

template <typename Fn>
Fn Export(HMODULE dll, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

// A top-level window of a class of its own, as the host's main window.
inline HWND CreateHostWindow(const char* className, WNDPROC procedure) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = className;
  RegisterClassA(&wc);
  return CreateWindowExA(0, className, "host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, wc.hInstance,
                         nullptr);
}

// The record as kvhost fills it for the Linux module: 48 kHz, returns from
// channel 24 and outputs from 32, the dialog font.
inline void FillKvhostRecord(FxPlugInInfo& info, HWND hostWindow, uint8_t* chunk) {
  info.hostWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hostWindow));
  info.hostFont = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetStockObject(DEFAULT_GUI_FONT)));
  info.firstReturnChannel = 24;
  info.firstOutputChannel = 32;
  info.sampleRate = 48000;
  info.chunkBuffer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(chunk));
  info.instanceId = 1;
}

// Each check printed as it is made; the program fails when any did.
struct Checks {
  int failures = 0;
  void operator()(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
  }
};

}  // namespace kv::wine
