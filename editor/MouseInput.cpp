// The editor window's mouse messages: where a press goes, and how the
// release, the right button, moves and the wheel end or drive a gesture.
#include <cstdlib>

#include "editor/Editing.h"
#include "editor/FieldTable.h"
#include "editor/Menus.h"
#include "params/ParamBlock.h"

namespace kv {

using namespace platform;

namespace {

bool CtrlDown(Editor& e) { return e.Platform().AsyncKeyDown(kVirtualKeyControl); }

// A row of the press dispatch: the control hit (an item number, -1 for a
// miss) and what the press does to it. The first row hit wins.
struct PressRow {
  // A hit returns 0 for a plain control, otherwise the parameter or band number that press
  // receives as its item.
  int (*hit)(Editor& e);
  void (*press)(Editor& e, int item);
};

int Hit(Editor& e, Control c) { return e.HitTest(LayoutOf(c)) ? 0 : -1; }

// The field pointer is used without a null check, so kFieldParams may hold only parameters for
// which ValueFieldOf has a rectangle.
int FieldHit(Editor& e) {
  for (int p : kFieldParams)
    if (e.HitTest(*ValueFieldOf(p))) return p;
  return -1;
}

int BandButtonHit(Editor& e) {
  for (int band = 1; band <= 7; ++band)
    if (e.HitTest(BandButton(band))) return band;
  return -1;
}

int TypeButtonHit(Editor& e) {
  // These are the bands for which TypeButton returns a rectangle; any other would dereference
  // nullptr.
  for (int band : {2, 3, 5, 6})
    if (e.HitTest(*TypeButton(band))) return band;
  return -1;
}

bool Stopped(Editor& e) { return e.Host().TransportState() == 0; }

// Order matters where rows overlap: markers come before the curve rectangle they are drawn in, and
// the Ctrl row before the plain band buttons. Without Ctrl that row reports a miss and the same
// press falls through to PressBandButton.
constexpr PressRow kPressRows[] = {
    {[](Editor& e) { return Hit(e, Control::OptionsButton); },
     [](Editor& e, int) {
       // While the transport runs the press is still used up: the row was hit, so no later row and
       // no window move sees it.
       if (Stopped(e)) OpenOptionsMenu(e);
     }},
    {[](Editor& e) { return Hit(e, Control::CloseButton); }, [](Editor& e, int) { e.CloseEditor(); }},
    {[](Editor& e) { return Hit(e, Control::BypassButton); }, [](Editor& e, int) { PressBypass(e); }},
    {[](Editor& e) { return Hit(e, Control::TrackLinkField); }, [](Editor& e, int) { PressTrackLink(e); }},
    {[](Editor& e) { return Hit(e, Control::TrimSlider); }, [](Editor& e, int) { StartTrimDrag(e); }},
    {[](Editor& e) {
       const int band = MarkerAt(e);
       // MarkerAt answers 0 for no marker, which the dispatch would take for a hit.
       return band != 0 ? band : -1;
     },
     StartMarkerDrag},
    {FieldHit, PressValueField},
    {[](Editor& e) { return CtrlDown(e) ? BandButtonHit(e) : -1; }, SwitchAllBands},
    {BandButtonHit, PressBandButton},
    {TypeButtonHit, PressTypeButton},
    {[](Editor& e) { return Hit(e, Control::HQButton); },
     [](Editor& e, int) {
       if (Stopped(e)) PressHQ(e);
     }},
    {[](Editor& e) { return Hit(e, Control::ABButton); }, [](Editor& e, int) { PressAB(e); }},
    {[](Editor& e) { return Hit(e, Control::ClipPair); }, [](Editor& e, int) { ClearClips(e); }},
    {[](Editor& e) { return Hit(e, Control::CurveRect); }, [](Editor& e, int) { CycleGraphRange(e); }},
};

// Handlers call this first because MoveTrim, MoveMarker and WidthDragStep read the position from
// the edit state, not from the message.
void RecordPosition(Editor& e, std::intptr_t l) {
  const Point p = MousePosition(l);
  e.edit.Update([&](EditGesture& g) {
    g.mouseX = p.x;
    g.mouseY = p.y;
  });
}

}  // namespace

void OnLeftButtonDown(Editor& e, std::intptr_t l) {
  RecordPosition(e, l);
  for (const PressRow& row : kPressRows) {
    const int item = row.hit(e);
    if (item < 0) continue;
    row.press(e, item);
    return;
  }
  StartWindowMove(e);
}

void StartWindowMove(Editor& e) {
  Platform& p = e.Platform();
  const WindowHandle window = e.window;
  // Non-client messages carry screen coordinates, hence the cursor position rather than the
  // recorded client one. The system then moves the window as if its title bar had been pressed.
  p.SendMessage(window, kMsgNonClientLeftButtonDown, kHitCaption, PackPosition(p.CursorPosition()));
  p.SetFocus(window);
}

// Leaves EndGesture to the caller, so that a right press can still commit the default value inside
// the gesture.
void EndHeldDrag(Editor& e) {
  Platform& p = e.Platform();
  p.ConfineCursor(nullptr);
  p.SetCursor(p.ArrowCursor());
  e.edit.Set(&EditGesture::gesture, Gesture::None);
  e.edit.suspendRequest = 1;
}

void OnLeftButtonUp(Editor& e) {
  EditState& s = e.edit;
  // Runs whatever the gesture: after a right press has reset a trim or marker drag, the gesture is
  // already None but the cursor is still confined until this release.
  e.Platform().ConfineCursor(nullptr);
  switch (s.Load().gesture) {
    case Gesture::FieldDrag:
    case Gesture::WidthDrag:
      EndHeldDrag(e);
      EndGesture(e);
      s.Set(&EditGesture::editedParam, 0);
      e.Host().EditFinished();
      break;
    case Gesture::TrimDrag:
      EndTrimDrag(e);
      break;
    case Gesture::MarkerDrag:
      // Marker moves are committed from OnMouseMove, so this needs none of the held drag's ending.
      s.Set(&EditGesture::gesture, Gesture::None);
      EndGesture(e);
      break;
    case Gesture::None:
      break;
  }
  // The memory outlives a release only while Ctrl is still down, the key that also routes a press
  // to SwitchAllBands.
  if (!CtrlDown(e)) {
    Assignment& a = e.Site().SlotAt(e.editorSlot);
    for (int32_t& m : a.allBandsMemory) m = 0;
  }
}

void OnRightButtonDown(Editor& e, std::intptr_t l) {
  RecordPosition(e, l);
  EditState& s = e.edit;
  // The default goes to the slot shown: no move may have set it since the press.
  const int32_t slot = e.editorSlot;
  const auto toDefault = [slot](EditGesture& g) {
    g.editValue = g.defaultValue;
    g.editSlot = slot;
  };
  switch (s.Load().gesture) {
    case Gesture::FieldDrag:
    case Gesture::WidthDrag:
      // Ended before the default is written, because the width drag's steps change editValue too.
      EndHeldDrag(e);
      s.Update(toDefault);
      CommitEditValue(e);
      EndGesture(e);
      return;
    case Gesture::TrimDrag:
      ResetTrim(e);
      return;
    case Gesture::MarkerDrag:
      s.Update(toDefault);
      CommitEditValue(e);
      s.Set(&EditGesture::gesture, Gesture::None);
      EndGesture(e);
      return;
    case Gesture::None:
      break;
  }
  if (const int band = BandButtonHit(e); band > 0) {
    RightPressBandButton(e, band);
    return;
  }
  e.Host().RightPressOnNothing();
}

void OnMouseMove(Editor& e, std::intptr_t l) {
  RecordPosition(e, l);
  switch (e.edit.Load().gesture) {
    case Gesture::TrimDrag: MoveTrim(e); break;
    case Gesture::MarkerDrag: MoveMarker(e); break;
    // Field and width drags need only the recorded position here; WidthDragStep, for one, compares
    // it with the drag's origin.
    default: break;
  }
}

void OnMouseWheel(Editor& e, std::uintptr_t w) {
  // A drag in progress owns the mouse until its release: a wheel turn
  // meanwhile would start a second gesture (the window move would take the
  // release, and the drag would never end).
  if (e.edit.Load().gesture != Gesture::None) return;
  const int delta = WheelDelta(w);
  if (e.HitTest(LayoutOf(Control::TrimSlider))) {
    WheelTrim(e, delta);
  } else if (const int p = FieldHit(e); p > 0) {
    WheelValueField(e, p, delta);
  } else {
    StartWindowMove(e);
  }
}

void Editor::AbandonGesture() {
  if (edit.Dragging()) EndHeldDrag(*this);
  // Also covers trim and marker drags; the pending value is not committed here.
  edit.Update([](EditGesture& g) {
    g.gesture = Gesture::None;
    g.editedParam = 0;
  });
  EndGesture(*this);
  platform_.ConfineCursor(nullptr);
}

}  // namespace kv
