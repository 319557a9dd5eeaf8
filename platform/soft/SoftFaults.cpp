#include "platform/soft/SoftFaults.h"

#include <atomic>

namespace kv::platform {
namespace {

constexpr int kFaultKinds = static_cast<int>(SoftFault::MemoryExhaustion) + 1;
constexpr int kNoFault = -2;

// Per kind: the calls still to pass before the failing one, kEveryCall, or
// kNoFault. Atomic: creations happen on the module's threads.
std::atomic<int> countdown[kFaultKinds] = {kNoFault, kNoFault, kNoFault, kNoFault,
                                           kNoFault, kNoFault, kNoFault, kNoFault};

}  // namespace

void InjectSoftFault(SoftFault fault, int nth) { countdown[static_cast<int>(fault)].store(nth); }

void ClearSoftFaults() {
  for (std::atomic<int>& c : countdown) c.store(kNoFault);
}

bool SoftFaultStrikes(SoftFault fault) {
  std::atomic<int>& c = countdown[static_cast<int>(fault)];
  int left = c.load();
  while (left >= 0) {
    // The failing call ends the fault; the ones before it count down.
    if (c.compare_exchange_weak(left, left == 0 ? kNoFault : left - 1)) return left == 0;
  }
  return left == kEveryCall;
}

}  // namespace kv::platform
