// The words an editor keeps that have no port: the A/B selection, the graph
// range and the A/B memory not in use. The plug-in keeps them for its saved
// state and hands them to every editor that opens, so that closing an editor
// loses nothing.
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

// PortlessWords as they travel: who sent them (an editor's own number, 0 for
// the plug-in) and that sender's count of its messages, so an editor can
// tell its own late echoes from news.
struct PortlessMessage {
  PortlessWords words;
  uint32_t sender = 0;
  uint32_t serial = 0;
};

}  // namespace kv
