#include "platform/soft/SoftPlatform.h"

#include <cstdio>

#include "platform/soft/SoftMessages.h"

namespace kv::platform {

uint32_t SoftPlatform::RegisterMessage(const char* name) { return SoftMessageNumber(name); }

std::intptr_t SoftPlatform::SendMessage(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
  {
    std::lock_guard<std::mutex> hold(recordLock_);
    sent_.push_back({window, message, wParam, lParam});
  }
  if (window == 0) return 0;
  return reinterpret_cast<ForeignWindowProc>(window)(window, message, wParam, lParam);
}

void SoftPlatform::ShowWarningBox(const char* caption, const char* text) {
  {
    std::lock_guard<std::mutex> hold(recordLock_);
    boxes_.push_back({caption, text});
  }
  if (printBoxes_) std::fprintf(stderr, "%s %s\n", caption, text);
}

std::vector<SoftPlatform::SentMessage> SoftPlatform::SentMessages() const {
  std::lock_guard<std::mutex> hold(recordLock_);
  return sent_;
}

std::vector<SoftPlatform::Box> SoftPlatform::Boxes() const {
  std::lock_guard<std::mutex> hold(recordLock_);
  return boxes_;
}

Platform& ModulePlatform() {
  static SoftPlatform platform;
  return platform;
}

}  // namespace kv::platform
