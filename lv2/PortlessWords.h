// The words without a port as they travel between the plug-in and its
// editors on the atom ports.
#pragma once

#include <cstdint>

#include "instance/PortlessWords.h"

namespace kv {

// PortlessWords as they travel: who sent them (an editor's own number, 0 for
// the plug-in) and that sender's count of its messages, so an editor can
// tell its own late echoes from news.
struct PortlessMessage {
  PortlessWords words;
  uint32_t sender = 0;
  uint32_t serial = 0;
};

}  // namespace kv
