// The software window system: deterministic, in memory, with a record of
// everything the module showed or sent, so tests and kvhost can see it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kv::platform {

class SoftPlatform : public Platform {
 public:
  struct SentMessage {
    WindowHandle window;
    uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };
  struct Box {
    std::string caption;
    std::string text;
  };

  uint32_t RegisterMessage(const char* name) override;
  std::intptr_t SendMessage(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
  void ShowWarningBox(const char* caption, const char* text) override;

  // What was sent and shown so far, oldest first.
  std::vector<SentMessage> SentMessages() const;
  std::vector<Box> Boxes() const;
  // Boxes are also printed to stderr (kvhost's choice; tests stay quiet).
  void SetPrintBoxes(bool on) { printBoxes_ = on; }

 private:
  mutable std::mutex recordLock_;
  std::vector<SentMessage> sent_;
  std::vector<Box> boxes_;
  bool printBoxes_ = false;
};

}  // namespace kv::platform
