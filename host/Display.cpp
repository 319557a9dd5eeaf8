// What the module draws in the open editor on its own: the response graph
// after parameter changes and the output meters as the play position moves.
#include "editor/MeterDrawing.h"
#include "graph/GraphDrawing.h"
#include "host/Module.h"
#include "params/ApplyParameter.h"

namespace kv {

void Module::ComputeResponse(int, int band) {
  LockDrawing();
  const int s = editorSlot;
  if (assignmentCount != 0 && IsSlot(s) && slots[s].activeFlag != 0 && EditorExists()) {
    const Assignment& a = slots[s];
    ComputeBandResponse(responses[s], totals, a.live, a.derived, a.coefficients, band);
    GraphTools tools{platform, editor.context, resources.bitmaps[kMainBit],
                     {resources.bitmaps[kBack6Bit], resources.bitmaps[kBack12Bit], resources.bitmaps[kBack24Bit]},
                     {}, {}, {}, resources.pens[kBandOffPen]};
    for (int mode = 1; mode <= 5; ++mode) {
      tools.curvePens[mode] = resources.pens[CurvePen(mode)];
      tools.curveColors[mode] = SkinPenColor(CurvePen(mode));
    }
    GraphState state{a.live.Get(monitor), a.live.Get(graphRange), a.derived.pixelsPerDb, {}, {}, {}};
    for (int b = 1; b <= 7; ++b) {
      tools.markerPens[b] = resources.pens[kBand1Pen + b - 1];
      state.modes[b] = LiveWord(a.live, ModeParam(b));
      state.handleX[b] = a.derived.handleX[b];
      state.handleY[b] = a.derived.handleY[b];
    }
    DrawGraph(tools, totals, state);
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
