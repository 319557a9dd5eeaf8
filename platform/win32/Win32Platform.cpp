// Messages and boxes, and the message mapping.
#include "platform/win32/Win32Platform.h"

#include <cstring>

namespace kv::platform {
namespace {

// Both mapping functions scan this one table, so a pair added here works in both directions. A
// real message with no entry arrives as kMsgOther.
constexpr struct {
  uint32_t ours;
  UINT real;
} kMessages[] = {
    {kMsgDestroy, WM_DESTROY},
    {kMsgPaint, WM_PAINT},
    {kMsgClose, WM_CLOSE},
    {kMsgSetCursor, WM_SETCURSOR},
    {kMsgNonClientLeftButtonDown, WM_NCLBUTTONDOWN},
    {kMsgKeyDown, WM_KEYDOWN},
    {kMsgSystemKeyDown, WM_SYSKEYDOWN},
    {kMsgMouseMove, WM_MOUSEMOVE},
    {kMsgLeftButtonDown, WM_LBUTTONDOWN},
    {kMsgLeftButtonUp, WM_LBUTTONUP},
    {kMsgLeftButtonDoubleClick, WM_LBUTTONDBLCLK},
    {kMsgRightButtonDown, WM_RBUTTONDOWN},
    {kMsgRightButtonUp, WM_RBUTTONUP},
    {kMsgRightButtonDoubleClick, WM_RBUTTONDBLCLK},
    {kMsgMiddleButtonDown, WM_MBUTTONDOWN},
    {kMsgMiddleButtonUp, WM_MBUTTONUP},
    {kMsgMiddleButtonDoubleClick, WM_MBUTTONDBLCLK},
    {kMsgMouseWheel, WM_MOUSEWHEEL},
    {kMsgQuit, WM_QUIT},
};

// Covers three ranges: keyboard, mouse in the client area, and mouse on the window frame. It
// expects the real number, before mapping.
bool IsInput(UINT m) {
  return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
         (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK);
}

}  // namespace

UINT ToWin32Message(uint32_t message) {
  for (const auto& m : kMessages)
    if (m.ours == message) return m.real;
  return message;
}

uint32_t FromWin32Message(UINT message) {
  for (const auto& m : kMessages)
    if (m.real == message) return m.ours;
  return kMsgOther;
}

namespace {
// Null until KeepModuleInstance stores the handle.
HINSTANCE keptInstance = nullptr;
}

void KeepModuleInstance(HINSTANCE instance) { keptInstance = instance; }

HINSTANCE ModuleInstance() {
  return keptInstance;
}

uint32_t Win32Platform::RegisterMessage(const char* name) { return RegisterWindowMessageA(name); }

std::intptr_t Win32Platform::SendMessage(WindowHandle window, uint32_t message,
                                         std::uintptr_t wParam, std::intptr_t lParam) {
  return SendMessageA(reinterpret_cast<HWND>(window), ToWin32Message(message), wParam, lParam);
}

bool Win32Platform::TakeMessage(WindowHandle window, uint32_t kind, QueuedMessage& out) {
  // Two zeros let every message through; otherwise the same number at both ends selects one kind.
  // WM_QUIT is delivered whatever the filter, so a caller asking for another kind can still
  // receive kMsgQuit.
  const UINT filter = kind == kMsgOther ? 0 : ToWin32Message(kind);
  MSG msg;
  if (!PeekMessageA(&msg, reinterpret_cast<HWND>(window), filter, filter, PM_REMOVE)) return false;
  out.window = reinterpret_cast<WindowHandle>(msg.hwnd);
  out.message = FromWin32Message(msg.message);
  out.w = msg.wParam;
  out.l = msg.lParam;
  out.input = IsInput(msg.message);
  // The real number is kept because kMsgOther cannot be mapped back; with the time and position it
  // lets DispatchTakenMessage rebuild the MSG.
  out.backend[0] = msg.message;
  out.backend[1] = msg.time;
  out.backend[2] = static_cast<uint32_t>(msg.pt.x);
  out.backend[3] = static_cast<uint32_t>(msg.pt.y);
  return true;
}

void Win32Platform::DispatchTakenMessage(const QueuedMessage& message) {
  MSG msg{};
  msg.hwnd = reinterpret_cast<HWND>(message.window);
  msg.message = message.backend[0];
  msg.wParam = message.w;
  msg.lParam = message.l;
  msg.time = message.backend[1];
  msg.pt.x = static_cast<LONG>(message.backend[2]);
  msg.pt.y = static_cast<LONG>(message.backend[3]);
  // Comes before the dispatch so that a key press also posts its character message.
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

bool Win32Platform::WaitForMessage(uint32_t timeoutMs) {
  // MWMO_INPUTAVAILABLE also returns for input that was already seen but left in the queue;
  // without it the wait could sleep with messages pending.
  return MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE) != WAIT_TIMEOUT;
}

void Win32Platform::PostQuit(int exitCode) { PostQuitMessage(exitCode); }

void Win32Platform::ShowWarningBox(const char* caption, const char* text) {
  MessageBoxA(nullptr, text, caption, MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST);
}

Platform& ModulePlatform() {
  // Built on the first call and shared by all later ones; the language makes that first
  // construction thread-safe.
  static Win32Platform platform;
  return platform;
}

}  // namespace kv::platform
