// The editor's short modal waits (the click wait of a value field, the
// About box) take the thread's input themselves, but the rest of what the
// thread receives (painting, the host's timers and posted messages) still
// reaches its windows, and a request to quit is posted again once the wait
// is over, so the host's own message loop sees it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kv {

struct ModalWait {
  uint32_t timeoutMs = platform::kWaitForever;
  // The input that ends the wait; all other input is swallowed.
  bool (*ends)(const platform::QueuedMessage& input) = nullptr;
  bool quitEnds = false;  // a request to quit ends the wait too
  // Asked after each message: true ends the wait (what it waited on is gone).
  bool (*finished)(void* context) = nullptr;
  void* context = nullptr;
};

// true when input ended the wait; false when the time ran out, a quit
// ended it, or no message can come any more.
bool RunModalWait(platform::Platform& p, const ModalWait& wait);

}  // namespace kv
