// The words an editor keeps that no host parameter carries: the A/B
// selection, the graph range and the A/B memory not in use. The instance
// keeps them for its saved state and hands them to every editor that opens,
// so that closing an editor loses nothing.
#pragma once

#include <cstdint>

#include "params/ParamBlock.h"

namespace kv {

struct PortlessWords {
  int32_t abSelect = 0;
  int32_t graphRange = 0;
  int32_t heldMemory[kLastMemoryWord + 1] = {};  // words 1..33 of the memory not shown

  bool operator==(const PortlessWords&) const = default;
};

// Whether every word lies in its parameter's range.
bool InRange(const PortlessWords& words);

}  // namespace kv
