/*
 * Collects the skin's bitmaps and pens and the assignment's live settings into a GraphTools and a
 * GraphState, then passes both to DrawGraph with the totals.
 */
#include "editor/ResponseGraph.h"

#include "graph/BandMarkers.h"
#include "graph/GraphDrawing.h"
#include "params/ApplyParameter.h"

namespace kv {

void DrawResponseGraph(Editor& e, const Assignment& a, const ModeTotals& totals) {
  const DrawingResources& r = e.Resources();
  GraphTools tools{e.Platform(), e.context, r.bitmaps[kMainBit],
                   {r.bitmaps[kBack6Bit], r.bitmaps[kBack12Bit], r.bitmaps[kBack24Bit]},
                   {}, {}, {}, r.pens[kBandOffPen]};
  for (int mode = 1; mode <= 5; ++mode) {
    tools.curvePens[mode] = r.pens[CurvePen(mode)];
    tools.curveColors[mode] = SkinPenColor(CurvePen(mode));
  }
  GraphState state{a.live.Get(monitor), a.live.Get(graphRange), a.derived.pixelsPerDb, {}, {}, {}};
  // Bands count from 1, so entry 0 of these arrays stays empty while band 1 takes kBand1Pen
  // itself.
  for (int b = 1; b <= 7; ++b) {
    tools.markerPens[b] = r.pens[kBand1Pen + b - 1];
    state.modes[b] = LiveWord(a.live, ModeParam(b));
    const MarkerPlace m = BandMarker(a.derived, b);
    state.handleX[b] = m.x;
    state.handleY[b] = m.y;
  }
  DrawGraph(tools, totals, state);
}

}  // namespace kv
