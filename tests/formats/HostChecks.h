// The test hosts' checks: each failure is printed where it happened, and
// the program ends with "N passed, N failed" and fails when any did.
#pragma once

#include <atomic>
#include <cstdio>

namespace kv::test {

// Counted from any thread: some checks run beside the audio thread.
struct CheckCount {
  std::atomic<int> passed{0}, failed{0};
};
inline CheckCount& Checks() {
  static CheckCount count;
  return count;
}

inline bool Check(bool ok, const char* what, const char* file, int line) {
  if (ok) {
    ++Checks().passed;
  } else {
    ++Checks().failed;
    std::printf("%s:%d: failed: %s\n", file, line, what);
  }
  return ok;
}

inline int CheckSummary() {
  std::printf("%d passed, %d failed\n", Checks().passed.load(), Checks().failed.load());
  return Checks().failed == 0 && Checks().passed > 0 ? 0 : 1;
}

}  // namespace kv::test

// CHECK(condition) returns the condition, so a check can guard what follows.
#define CHECK(condition) ::kv::test::Check(static_cast<bool>(condition), #condition, __FILE__, __LINE__)
