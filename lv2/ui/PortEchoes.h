// The editor's writes to each parameter port whose echoes have not come yet.
// Hosts echo a UI's writes back as port events, in order but late, and may
// skip some: during a fast drag the echo of an earlier write can arrive after
// the editor has written again. Such an echo is no change by the host and must
// not set the editor back; a value the editor has not written lately
// (automation, the host's own control) is one.
//
// An echo confirms its write and every older one. Writes wait a second at
// most, so a host that never echoes loses no later change.
#pragma once

#include <chrono>
#include <cstdint>

#include "params/ParamBlock.h"

namespace kv {

class PortEchoes {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kWindow = std::chrono::seconds(1);

  void Wrote(int word, int32_t v, Clock::time_point now);
  // Whether the host's value v of the word echoes a write still waiting; the
  // write and the older ones stop waiting.
  bool TakeEcho(int word, int32_t v, Clock::time_point now);

 private:
  static constexpr int kDepth = 32;
  // Oldest first from `first`; the oldest goes when the ring is full.
  struct Waiting {
    int32_t values[kDepth];
    int first = 0;
    int count = 0;
    Clock::time_point latest{};
  };
  Waiting waiting_[kParamCount];
};

}  // namespace kv
