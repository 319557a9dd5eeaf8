// What the editor draws on its own: the response graph after parameter
// changes, the output meters as levels come due, and the words the host's
// side changed.
#include "editor/MeterDrawing.h"
#include "editor/ResponseGraph.h"
#include "instance/EditorInstance.h"
#include "params/ParamTable.h"

namespace kv {

// The slot passed is ignored: the graph belongs to the slot the editor shows, read under the
// drawing lock.
void EditorInstance::ComputeResponse(int, int band) {
  Lock();
  const int s = editor.editorSlot;
  if (InUse(s) && editor.Exists()) {
    const Assignment& a = assignments_[s];
    ComputeBandResponse(responses_[s], totals_, a.live, a.derived, a.coefficients, band);
    DrawResponseGraph(editor, a, totals_);
  }
  Unlock();
}

void EditorInstance::RefreshMeterArea(int slot) {
  Lock();
  if (InUse(slot) && editor.Exists()) RestoreMeterArea(editor);
  Unlock();
}

void EditorInstance::DrawDueMeters(uint32_t position) {
  int32_t levels[2];
  Lock();
  const int s = editor.editorSlot;
  // The slot is tested before it indexes the table, and bypass before TakeDue, so a bypassed
  // slot's levels are not taken.
  if (editor.Exists() && InUse(s) && assignments_[s].live.Get(bypass) == 0 &&
      assignments_[s].meter.TakeDue(position, levels[0], levels[1]))
    DrawMeterLevels(editor, levels);
  Unlock();
}

void EditorInstance::TakeMeterLevels(int slot, const int32_t levels[2], uint32_t stamp) {
  Assignment& a = assignments_[slot];
  // The level pair counts as one frame and is measured before drawing, so it can be shown at once
  // if due at this stamp.
  a.meter.Measure(levels, 1, stamp, a.derived.meterDecay.load(std::memory_order_relaxed));
  DrawDueMeters(stamp);
}

void EditorInstance::DrawWord(int slot, int w, int32_t v) {
  if (editor.Shows(slot)) editor.DrawWord(w, v);
}

void EditorInstance::RedrawResponseOfWord(int s, int w) {
  // A monitor change passes -1 in place of a band; a word that belongs to no band leaves the graph
  // as it is.
  if (w == monitor) {
    ComputeResponse(s, -1);
  } else if (int band = BandOfParam(w); band != 0) {
    ComputeResponse(s, band);
  }
}

}  // namespace kv
