// The twenty value fields: a click on the arrows steps the value, a held
// press drags it (the drag thread steps it while the cursor stands above or
// below the field's middle), the wheel steps it, the left half opens the list.
#include <algorithm>
#include <cstdlib>

#include "editor/Editing.h"
#include "editor/FieldTable.h"
#include "editor/Menus.h"
#include "editor/ModalInput.h"
#include "params/ParamTable.h"

namespace kv {

using namespace platform;

namespace {

constexpr uint32_t kClickMilliseconds = 200;
constexpr uint32_t kSlowStepMilliseconds = 80;

int MiddleRow(const LayoutRect& r) { return r.top + (r.bottom - r.top) / 2; }

int32_t Clamped(const EditGesture& g, int32_t v) { return std::clamp(v, g.minimum, g.maximum); }

// Waits for the press's release for at most 200 ms, wherever the cursor has
// gone meanwhile: a release outside the window is a click too, not a drag
// for a button that is already up. Other input meanwhile is swallowed;
// everything else the thread receives still reaches its destination.
bool ReleasedWithinClick(Editor& e) {
  Platform& p = e.Platform();
  ModalWait wait;
  wait.timeoutMs = kClickMilliseconds;
  wait.ends = [](const QueuedMessage& m) { return m.message == kMsgLeftButtonUp; };
  p.CaptureMouse(e.window);
  const bool released = RunModalWait(p, wait);
  p.ReleaseMouseCapture();
  return released;
}

void StartFieldDrag(Editor& e, const LayoutRect& field) {
  Platform& p = e.Platform();
  EditState& s = e.edit;
  const int middle = MiddleRow(field);
  p.ShowCursor(false);
  e.PlaceCursor(field.right, middle);
  p.Sleep(20);
  e.ConfineCursorToClient(field.right, field.top, field.right + 1, field.bottom + 1);
  p.SetCursor(e.Resources().plusMinusCursor);
  p.ShowCursor(true);
  BeginGesture(e, s.Load().editedParam);
  s.Update([&](EditGesture& g) {
    g.dragStep = DragStep::Field;
    g.fieldDragOrigin = middle;
    g.gesture = Gesture::FieldDrag;
  });
  WakeDragThread(e);
}

}  // namespace

void SetUpField(Editor& e, int p) {
  EditState& s = e.edit;
  const ParamBlock& live = e.Site().SlotAt(e.editorSlot).live;
  const int32_t value = live.Get(p), maximum = FieldMaximum(p, live.Get(hq));
  s.Update([&](EditGesture& g) {
    g.editedParam = p;
    g.editValue = value;
    g.minimum = 0;
    g.maximum = maximum;
    g.defaultValue = Info(p).defaultValue;
  });
  s.valueTable = Info(p).table;
  s.activeField = *ValueFieldOf(p);
}

void PressValueField(Editor& e, int p) {
  EditState& s = e.edit;
  SetUpField(e, p);
  const LayoutRect& field = s.activeField;
  const EditGesture pressed = s.Load();
  if (pressed.mouseX <= field.left + (field.right - field.left) / 2) {
    OpenValueList(e);
    return;
  }
  s.Set(&EditGesture::editSlot, e.editorSlot.load());
  const bool upper = pressed.mouseY < MiddleRow(field);
  if (!ReleasedWithinClick(e)) {
    StartFieldDrag(e, field);
    return;
  }
  s.Update([&](EditGesture& g) { g.editValue = Clamped(g, g.editValue + (upper ? 1 : -1)); });
  CommitEditValue(e);
  s.Set(&EditGesture::editedParam, 0);
}

void FieldDragStep(Editor& e) {
  EditState& s = e.edit;
  s.Set(&EditGesture::editSlot, e.editorSlot.load());
  const EditGesture now = s.Load();
  const int y = now.mouseY, origin = now.fieldDragOrigin;
  if (y == origin) return;
  int d = std::abs(y - origin) / 2;
  if (e.Platform().AsyncKeyDown(kVirtualKeyShift)) d *= 2;
  if (d == 0) return;
  s.Update([&](EditGesture& g) { g.editValue += y > origin ? -d : d; });  // rows below the middle lower it
  if (d <= 2) e.Platform().Sleep(kSlowStepMilliseconds);
  s.Update([](EditGesture& g) { g.editValue = Clamped(g, g.editValue); });
  CommitEditValue(e);
}

void WheelValueField(Editor& e, int p, int delta) {
  EditState& s = e.edit;
  SetUpField(e, p);
  const int32_t slot = e.editorSlot;
  s.Update([&](EditGesture& g) {
    g.editSlot = slot;
    g.editValue = Clamped(g, g.editValue + (delta > 0 ? 1 : -1));
  });
  CommitEditValue(e);
  s.Set(&EditGesture::editedParam, 0);
}

}  // namespace kv
