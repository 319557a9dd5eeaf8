// What the module draws in the open editor on its own: the response graph
// after parameter changes and the output meters as the play position moves.
#include "editor/MeterDrawing.h"
#include "editor/ResponseGraph.h"
#include "host/Module.h"

namespace kv {

void Module::ComputeResponse(int, int band) {
  LockDrawing();
  const int s = editorSlot;
  if (assignmentCount != 0 && IsSlot(s) && slots[s].activeFlag != 0 && EditorExists()) {
    const Assignment& a = slots[s];
    ComputeBandResponse(responses[s], totals, a.live, a.derived, a.coefficients, band);
    DrawResponseGraph(editor, a, totals);
  }
  UnlockDrawing();
}

void Module::RefreshMeterArea(int slot) {
  LockDrawing();
  if (IsSlot(slot) && slots[slot].activeFlag != 0 && EditorExists()) RestoreMeterArea(editor);
  UnlockDrawing();
}

void Module::DrawMeters(uint32_t position) {
  if (assignmentCount == 0 || TransportState() != 1) return;
  DrawDueMeters(position);
}

void Module::DrawDueMeters(uint32_t position) {
  int32_t levels[2];
  LockDrawing();
  const int s = editorSlot;
  if (EditorExists() && IsSlot(s) && slots[s].activeFlag != 0 && slots[s].live.Get(bypass) == 0 &&
      slots[s].meter.TakeDue(position, levels[0], levels[1]))
    DrawMeterLevels(editor, levels);
  UnlockDrawing();
}

}  // namespace kv
