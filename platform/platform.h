// The window-system interface the module uses.
//
// The module never calls a window system directly: it calls this interface,
// shaped by what the equaliser needs. Two backends implement it: win32/ (thin,
// one real call per operation, the only backend in the DLL) and soft/ (a
// deterministic software window system used by the Linux build, kvhost and
// the tests). Handles are opaque machine words; 0 is the null handle.
#pragma once

#include <cstdint>

namespace kv::platform {

using Handle = std::uintptr_t;
using WindowHandle = Handle;

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- Messages -----------------------------------------------------------
  // The window system's number for a message name; the same name always
  // gives the same number.
  virtual uint32_t RegisterMessage(const char* name) = 0;
  // Synchronous send: returns when the receiving window has handled it.
  virtual std::intptr_t SendMessage(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam) = 0;

  // --- Boxes ----------------------------------------------------------------
  // A task-modal, topmost warning box with no owner window; returns when the
  // user has dismissed it.
  virtual void ShowWarningBox(const char* caption, const char* text) = 0;
};

// The backend the build chose, for the module's exported entry points.
Platform& ModulePlatform();

}  // namespace kv::platform
