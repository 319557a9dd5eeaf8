// The drag thread: while a value field or a marker width is held, it
// samples the cursor every 80 ms and lets the drag's step routine change the
// value, since a cursor held still sends no messages. Between drags it is
// suspended.
#include "editor/Editing.h"

namespace kv {

using namespace platform;

namespace {

constexpr uint32_t kCycleMilliseconds = 80;

// The drag's step, with the cursor's client position recorded, when the
// cursor has left the drag's origin row.
void Poll(Editor& e, Gesture drag) {
  EditState& s = e.edit;
  const EditGesture held = s.Load();
  if (held.gesture != drag) return;
  const int32_t origin = drag == Gesture::FieldDrag ? held.fieldDragOrigin : held.widthDragOrigin;
  const Point c = e.Platform().ScreenToClient(e.window, e.Platform().CursorPosition());
  if (c.y == origin) return;
  s.Update([&](EditGesture& g) {
    g.mouseX = c.x;
    g.mouseY = c.y;
  });
  if (held.dragStep == DragStep::Field) FieldDragStep(e);
  else WidthDragStep(e);
}

}  // namespace

void WakeDragThread(Editor& e) {
  e.edit.suspendRequest = 0;
  e.Platform().ResumeWorkerThread(e.dragThread);
}

uint32_t RunDragThread(Editor& e) {
  EditState& s = e.edit;
  while (s.stop == 0) {
    Poll(e, Gesture::FieldDrag);
    Poll(e, Gesture::WidthDrag);
    if (s.suspendRequest.exchange(0) != 0) {
      // A resume kept from a drag that has already ended wakes nothing to do:
      // then the thread suspends again.
      do e.Platform().SuspendWorkerThread(e.dragThread);
      while (s.stop == 0 && !s.Dragging());
    } else {
      e.Platform().Sleep(kCycleMilliseconds);
    }
  }
  return 0;
}

}  // namespace kv
