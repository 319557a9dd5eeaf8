// The trim slider: a vertical drag of its handle (one slider row a quarter
// dB), a wheel step of one row, and a right press back to 0 dB.
#include <algorithm>
#include <cstdlib>

#include "editor/Editing.h"
#include "params/ParamTable.h"

namespace kv {

using namespace platform;

namespace {

constexpr int32_t kTrimCentre = 55;  // 0 dB

const LayoutRect& Slider() { return LayoutOf(Control::TrimSlider); }

int32_t ClampedTrim(int32_t position) { return std::clamp(position, Info(trim).minimum, Info(trim).maximum); }

// Draws the handle at its new position after a move of d rows and copies the
// skin back over the d + 1 rows it has just left.
void DrawMovedHandle(Editor& e, int32_t position, int d, bool up) {
  const LayoutRect& r = Slider();
  e.Lock();
  e.DrawTrimSlider(e.context, r, position, false);
  const int first = up ? r.top + position + 5 : r.top + position - 5 - d;
  e.CopySkinRect(e.context, {r.left, first, r.right - 1, first + d}, e.Skin());
  e.Unlock();
}

void CommitTrim(Editor& e, int32_t position) {
  EditorSite& site = e.Site();
  const int slot = e.editorSlot;
  site.SlotAt(slot).live.Set(trim, position);
  site.Apply(slot, trim);
  ReportChange(e, trim, position);
}

}  // namespace

void StartTrimDrag(Editor& e) {
  EditState& s = e.edit;
  const LayoutRect& r = Slider();
  s.trimPosition = ClampedTrim(e.Site().SlotAt(e.editorSlot).live.Get(trim));
  s.Set(&EditGesture::gesture, Gesture::TrimDrag);
  BeginGesture(e, trim);
  const int x = r.left + (r.right - r.left) / 2;
  e.PlaceCursor(x, r.top + s.trimPosition);
  s.lastTrackedY = r.top + s.trimPosition;
  e.Platform().Sleep(20);
  e.ConfineCursorToClient(x - 1, r.top + 5, x + 1, r.bottom - 4);
}

void MoveTrim(Editor& e) {
  EditState& s = e.edit;
  const int y = s.Load().mouseY;
  if (y == s.lastTrackedY) return;
  const int d = std::abs(y - s.lastTrackedY);
  const bool up = y < s.lastTrackedY;
  // Where the cursor is not confined the handle still stops at its ends.
  s.trimPosition = ClampedTrim(s.trimPosition + (up ? -d : d));
  s.lastTrackedY = y;
  DrawMovedHandle(e, s.trimPosition, d, up);
  CommitTrim(e, s.trimPosition);
}

void EndTrimDrag(Editor& e) {
  CommitTrim(e, e.edit.trimPosition);
  e.edit.Set(&EditGesture::gesture, Gesture::None);
  EndGesture(e);
  e.Host().EditFinished();
}

// The cursor stays confined until the button comes up.
void ResetTrim(Editor& e) {
  EditorSite& site = e.Site();
  const int slot = e.editorSlot;
  site.SlotAt(slot).live.Set(trim, kTrimCentre);
  site.Apply(slot, trim);
  e.DrawTrimSlider(e.context, Slider(), kTrimCentre, true);
  ReportChange(e, trim, kTrimCentre);
  e.edit.Set(&EditGesture::gesture, Gesture::None);
  EndGesture(e);
  e.Host().EditFinished();
}

void WheelTrim(Editor& e, int delta) {
  EditState& s = e.edit;
  const bool up = delta >= 0;
  s.trimPosition = ClampedTrim(e.Site().SlotAt(e.editorSlot).live.Get(trim) + (up ? -1 : 1));
  DrawMovedHandle(e, s.trimPosition, 1, up);
  CommitTrim(e, s.trimPosition);
}

}  // namespace kv
