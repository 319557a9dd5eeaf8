// The output meters in the editor window: per channel a bar of 0..104 steps
// copied from the meter strip up from its column's bottom, the skin restored
// above it, and the clip mark lit at step 104. Drawing never clears a clip
// mark; only a repaint of the meter area (or of the clip marks) does.
//
// Both draw into the open window and take the shared drawing lock; callers
// check that the window shows the assignment the levels belong to.
#pragma once

#include <cstdint>

#include "editor/Editor.h"

namespace kv {

// The meters and their clip marks: all a repaint of the meter area covers.
LayoutRect MeterArea();

// The levels (left, right), each clamped to 0..104.
void DrawMeterLevels(Editor& editor, const int32_t levels[2]);
// The skin over the whole meter area: both bars and both clip marks cleared.
void RestoreMeterArea(Editor& editor);

}  // namespace kv
