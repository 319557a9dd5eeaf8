// The edit state: what the gesture in progress is editing. The window thread
// and the drag thread share it; every word is a whole atomic, and the gesture
// is one value, so at most one drag is ever in progress by construction.
#pragma once

#include <atomic>
#include <cstdint>

#include "editor/Layout.h"
#include "params/ValueTables.h"

namespace kv {

enum class Gesture : int32_t { None, TrimDrag, MarkerDrag, FieldDrag, WidthDrag };
// What the drag thread calls each cycle of a held drag.
enum class DragStep : int32_t { Field, Width };
// How a marker drag turns the cursor into a value: chosen with the parameter
// at the press, so a gain is never set from a column, nor a frequency from a row.
enum class MarkerRule : int32_t { Frequency, Gain };

struct EditState {
  // Client position of the last mouse message, or of the cursor as the drag
  // thread sampled it.
  std::atomic<int32_t> mouseX{0}, mouseY{0};
  std::atomic<int32_t> editSlot{0};
  std::atomic<int32_t> editedParam{0};  // 0: none
  std::atomic<int32_t> editValue{0};
  std::atomic<int32_t> minimum{0}, maximum{0}, defaultValue{0};
  std::atomic<Gesture> gesture{Gesture::None};
  std::atomic<DragStep> dragStep{DragStep::Field};
  std::atomic<MarkerRule> markerRule{MarkerRule::Gain};
  std::atomic<int32_t> fieldDragOrigin{0}, widthDragOrigin{0};
  std::atomic<int32_t> suspendRequest{0};  // the drag thread suspends at the end of its cycle
  std::atomic<int32_t> stop{0};            // the drag thread ends

  // Window thread only.
  ValueTable valueTable = ValueTable::Gain;  // what the value list shows
  LayoutRect activeField{};
  int32_t trimPosition = 0;
  int32_t lastTrackedY = 0;

  bool Dragging() const {
    const Gesture g = gesture.load();
    return g == Gesture::FieldDrag || g == Gesture::WidthDrag;
  }
};

}  // namespace kv
