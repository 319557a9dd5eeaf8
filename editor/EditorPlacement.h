// Where the editor window opens: the rectangle it had when it last closed,
// or one the settings chunk brought back.
//
// A placement from a chunk is taken only when it is plausible: exactly the
// editor's size, and meeting the screen. Anything else (a damaged chunk's
// huge or negative size, a window left on a screen no longer there) opens the
// editor at its default position, as when nothing was placed yet.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kv {

struct EditorPlacement {
  int32_t left = 0, top = 0, width = 0, height = 0;
};

bool IsPlausiblePlacement(const EditorPlacement& placement, platform::Size editor, platform::Size screen);

}  // namespace kv
