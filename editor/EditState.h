// The edit state: what the gesture in progress is editing. The window thread
// and the drag thread both read and change it, so it is one value handed
// over whole (a Seqlock): a reader never sees part of one gesture's state
// beside part of another's, and a change made on one thread is never lost
// to a change made at the same time on the other. The gesture is one field
// of it, so at most one drag is ever in progress by construction.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "dsp/Seqlock.h"
#include "editor/Layout.h"
#include "params/ValueTables.h"

namespace kv {

enum class Gesture : int32_t { None, TrimDrag, MarkerDrag, FieldDrag, WidthDrag };
// What the drag thread calls each cycle of a held drag.
enum class DragStep : int32_t { Field, Width };
// How a marker drag turns the cursor into a value: chosen with the parameter
// at the press, so a gain is never set from a column, nor a frequency from a row.
enum class MarkerRule : int32_t { Frequency, Gain };

// Written by the window thread (presses, moves, releases) and by the drag
// thread (the sampled cursor, the stepped value and its slot); both read it.
struct EditGesture {
  // Client position of the last mouse message, or of the cursor as the drag
  // thread sampled it.
  int32_t mouseX = 0, mouseY = 0;
  int32_t editSlot = 0;
  int32_t editedParam = 0;  // 0: none
  int32_t editValue = 0;
  int32_t minimum = 0, maximum = 0, defaultValue = 0;
  Gesture gesture = Gesture::None;
  DragStep dragStep = DragStep::Field;
  MarkerRule markerRule = MarkerRule::Gain;
  int32_t fieldDragOrigin = 0, widthDragOrigin = 0;
  int32_t padding = 0;  // the value travels as whole 64-bit words

  bool operator==(const EditGesture&) const = default;
};

class EditState {
 public:
  EditState() { gesture_.Store(EditGesture{}); }

  EditGesture Load() const { return gesture_.Load(); }
  // Changes the state in one step: `change` edits the newest value while no
  // other writer runs, and readers see the value before or after it, whole.
  // It must not wait, nor use this edit state itself.
  template <class Change>
  void Update(Change change) {
    gesture_.Update(change);
  }
  // A change of one field alone.
  template <class Field>
  void Set(Field EditGesture::*field, std::type_identity_t<Field> value) {
    Update([&](EditGesture& g) { g.*field = value; });
  }

  bool Dragging() const {
    const Gesture g = Load().gesture;
    return g == Gesture::FieldDrag || g == Gesture::WidthDrag;
  }

  // Signals to the drag thread, apart from the gesture: written by the window
  // thread (and the suspend request cleared by the drag thread), read by the
  // drag thread.
  std::atomic<int32_t> suspendRequest{0};  // the drag thread suspends at the end of its cycle
  std::atomic<int32_t> stop{0};            // the drag thread ends

  // Window thread only.
  ValueTable valueTable = ValueTable::Gain;  // what the value list shows
  LayoutRect activeField{};
  int32_t trimPosition = 0;
  int32_t lastTrackedY = 0;

 private:
  Seqlock<EditGesture> gesture_;
};

}  // namespace kv
