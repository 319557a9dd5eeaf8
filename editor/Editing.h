// Editing the assignment shown with the mouse.
//
// Input flows one way: the window procedure hands its mouse messages to the
// five entries below; a press is dispatched to one control; the gesture's
// handler changes the edit state and ends in CommitEditValue (value fields,
// markers) or in its own apply-report-redraw steps (trim, buttons). The
// drag thread repeats the value drags' steps while the button is held.
#pragma once

#include <cstdint>

#include "editor/Editor.h"

namespace kv {

// --- Window procedure entries (MouseInput) ------------------------------------
void OnMouseMove(Editor& e, std::intptr_t l);
void OnLeftButtonDown(Editor& e, std::intptr_t l);
void OnLeftButtonUp(Editor& e);
void OnRightButtonDown(Editor& e, std::intptr_t l);
void OnMouseWheel(Editor& e, std::uintptr_t w);
// The press on no control: the window follows the mouse until the release.
void StartWindowMove(Editor& e);
// Ends a field or width drag: the cursor free and the arrow again, the drag
// thread asked to suspend.
void EndHeldDrag(Editor& e);

// --- The one commit path of value fields and markers, and the change report (Commit)
// Writes the edit value into the edited word of the edit slot's live block,
// applies and reports it, redraws its field and recomputes the response.
void CommitEditValue(Editor& e);
// An editor change of word p of the assignment shown: to the host when it
// keeps the stored settings itself, otherwise into the stored block.
void ReportChange(Editor& e, int p, int32_t value);
// A held drag of word p of the assignment shown begins; the held drag ends
// (nothing when none began). The host hears both around the drag's changes.
void BeginGesture(Editor& e, int p);
void EndGesture(Editor& e);

// --- Value fields (FieldEditing) ----------------------------------------------------
// The edit state for the field of parameter p of the assignment shown.
void SetUpField(Editor& e, int p);
// A left press: the value list in the left half; in the right half a click
// (released within 200 ms) steps the value, a held press starts a field drag.
void PressValueField(Editor& e, int p);
// The drag thread's step during a field drag.
void FieldDragStep(Editor& e);
void WheelValueField(Editor& e, int p, int delta);

// --- Trim slider (TrimDrag) -----------------------------------------------------------
void StartTrimDrag(Editor& e);
void MoveTrim(Editor& e);
void EndTrimDrag(Editor& e);
void ResetTrim(Editor& e);
void WheelTrim(Editor& e, int delta);

// --- Band markers in the graph (MarkerDrags) ------------------------------------------
// The first band 1..7 whose marker the graph draws and the mouse position
// hits, or 0.
int MarkerAt(Editor& e);
void StartMarkerDrag(Editor& e, int band);
void MoveMarker(Editor& e);
// The drag thread's step during a width drag.
void WidthDragStep(Editor& e);

// --- Buttons and switches (Buttons) -------------------------------------------------
void PressBypass(Editor& e);
void PressTrackLink(Editor& e);
void PressBandButton(Editor& e, int band);
void SwitchAllBands(Editor& e, int band);
void RightPressBandButton(Editor& e, int band);
void PressTypeButton(Editor& e, int band);
void PressHQ(Editor& e);
void PressAB(Editor& e);
void ClearClips(Editor& e);
void CycleGraphRange(Editor& e);

// --- The drag thread's procedure (DragThread) ------------------------------------------
uint32_t RunDragThread(Editor& e);
// Wakes the drag thread for a drag whose edit state is set up.
void WakeDragThread(Editor& e);

}  // namespace kv
