// The band markers in the graph: dragged up and down for the gain (bands
// 2..6), across with Shift for the frequency (every band), and held with
// Ctrl for the width or slope, which the drag thread steps while the cursor
// stands above or below the marker.
#include <algorithm>
#include <cstdlib>

#include "editor/Editing.h"
#include "editor/MarkerRules.h"
#include "graph/BandMarkers.h"
#include "params/ParamTable.h"

namespace kv {

using namespace platform;

namespace {

constexpr uint32_t kWidthStepMilliseconds = 120;
constexpr int kWidthDeadRows = 4;

}  // namespace

int MarkerAt(Editor& e) {
  const DerivedValues& d = e.Site().SlotAt(e.editorSlot).derived;
  // Parameter application moves the markers under the drawing lock.
  e.Lock();
  int found = 0;
  for (int band = 1; band <= 7 && found == 0; ++band) {
    const MarkerPlace m = BandMarker(d, band);
    if (MarkerDrawnAtRow(m.y) && e.HitTest(MarkerHitRect(m))) found = band;
  }
  e.Unlock();
  return found;
}

void StartMarkerDrag(Editor& e, int band) {
  Platform& p = e.Platform();
  EditState& s = e.edit;
  Assignment& a = e.Site().SlotAt(e.editorSlot);
  e.Lock();
  const MarkerPlace m = BandMarker(a.derived, band);
  const int x = m.x, y = m.y;
  e.Unlock();
  const LayoutRect& area = LayoutOf(Control::CurveRect);
  // The edit state of word w's field, then the cursor onto the marker and, a
  // moment later, held in the drag's strip (client columns and rows, right
  // and bottom excluded).
  auto hold = [&](int w, int left, int top, int right, int bottom) {
    SetUpField(e, w);
    BeginGesture(e, w);
    e.PlaceCursor(x, y);
    p.Sleep(20);
    e.ConfineCursorToClient(left, top, right, bottom);
  };
  if (p.AsyncKeyDown(kVirtualKeyShift)) {
    hold(FreqParam(band), area.left - 5, y - 1, area.right + 5, y + 1);
    s.Update([](EditGesture& g) {
      g.markerRule = MarkerRule::Frequency;
      g.gesture = Gesture::MarkerDrag;
    });
  } else if (p.AsyncKeyDown(kVirtualKeyControl)) {
    // The cuts' markers drag their slopes.
    const int w = band == 1 ? b1Slope : band == 7 ? b7Slope : WidthParam(band);
    hold(w, x - 1, y - 5, x + 1, y + 5);
    s.Update([&](EditGesture& g) {
      g.dragStep = DragStep::Width;
      g.widthDragOrigin = y;
      g.gesture = Gesture::WidthDrag;
    });
    WakeDragThread(e);
  } else if (band >= 2 && band <= 6) {
    hold(GainParam(band), x - 1, area.top + 1, x + 1, area.bottom - 1);
    s.Update([](EditGesture& g) {
      g.markerRule = MarkerRule::Gain;
      g.gesture = Gesture::MarkerDrag;
    });
  }
}

void MoveMarker(Editor& e) {
  EditState& s = e.edit;
  const int slot = e.editorSlot;
  s.Set(&EditGesture::editSlot, slot);
  Assignment& a = e.Site().SlotAt(slot);
  e.Lock();
  const double pixelsPerDb = a.derived.pixelsPerDb;
  e.Unlock();
  const EditGesture now = s.Load();
  const int32_t found = now.markerRule == MarkerRule::Frequency ? FrequencyIndexAtColumn(now.mouseX, now.maximum)
                                                                : GainIndexAtRow(now.mouseY, pixelsPerDb, now.maximum);
  bool changed = false;
  s.Update([&](EditGesture& g) {
    if (found >= 0) g.editValue = found;
    if (g.editValue == a.live.Get(g.editedParam)) return;
    g.editValue = std::clamp(g.editValue, g.minimum, g.maximum);
    changed = true;
  });
  if (changed) CommitEditValue(e);
}

void WidthDragStep(Editor& e) {
  EditState& s = e.edit;
  s.Set(&EditGesture::editSlot, e.editorSlot.load());
  const EditGesture now = s.Load();
  const int y = now.mouseY, origin = now.widthDragOrigin;
  if (std::abs(y - origin) < kWidthDeadRows) return;
  s.Update([&](EditGesture& g) { g.editValue += y > origin ? -1 : 1; });  // below the marker lowers it, above raises it
  e.Platform().Sleep(kWidthStepMilliseconds);
  s.Update([](EditGesture& g) { g.editValue = std::clamp(g.editValue, g.minimum, g.maximum); });
  CommitEditValue(e);
}

}  // namespace kv
