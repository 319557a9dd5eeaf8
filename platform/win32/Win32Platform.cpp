// The real window system: one call per operation.
#include <windows.h>
// The interface names its operations plainly; keep the A/W macros out.
#undef SendMessage

#include "platform/platform.h"

namespace kv::platform {
namespace {

class Win32Platform : public Platform {
 public:
  uint32_t RegisterMessage(const char* name) override { return RegisterWindowMessageA(name); }

  std::intptr_t SendMessage(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam) override {
    return ::SendMessageA(reinterpret_cast<HWND>(window), message, wParam, lParam);
  }

  void ShowWarningBox(const char* caption, const char* text) override {
    MessageBoxA(nullptr, text, caption, MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST);
  }
};

}  // namespace

Platform& ModulePlatform() {
  static Win32Platform platform;
  return platform;
}

}  // namespace kv::platform
