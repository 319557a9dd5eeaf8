// What the editors of a process draw with and read preset files into: the
// skin's bitmaps, the pens, brush, fonts and cursor, and the preset work
// block. Made once at start-up, before any editor starts, and given back at
// shutdown after every editor has stopped.
#pragma once

#include "editor/DrawingResources.h"
#include "platform/platform.h"

namespace kv {

struct EditorSupplies {
  DrawingResources resources;
  void* workBlock = nullptr;  // kPresetWorkBytes, or none when it could not be had
  bool workBlockFailed = false;

  void Create(platform::Platform& platform);
  void Delete(platform::Platform& platform);
};

}  // namespace kv
