// Drawing the response graph into the skin bitmap: black, then per column
// the mode totals S, M, R, L, LR as filled lines from the 0 dB row (each
// drawn only when the monitor shows it, LR last and on top), the grid of the
// chosen range ORed over them, the seven band markers, and finally the
// graph area copied to the editor window.
#pragma once

#include <cstdint>

#include "graph/BandResponse.h"
#include "platform/platform.h"

namespace kv {

struct GraphTools {
  platform::Platform& platform;
  platform::ContextHandle window;          // the editor window's context
  platform::BitmapHandle skin;             // the whole face; the graph lives in it
  platform::BitmapHandle backgrounds[3];   // +-6, +-12, +-24 dB grids
  platform::PenHandle curvePens[6];        // by channel mode 1..5
  platform::Color curveColors[6];
  platform::PenHandle markerPens[8];       // by band 1..7
  platform::PenHandle offMarkerPen;
};

struct GraphState {
  int32_t monitor;
  int32_t graphRange;
  double pixelsPerDb;
  int32_t modes[8];  // bands 1..7
  int handleX[8];
  int handleY[8];
};

void DrawGraph(const GraphTools& tools, const ModeTotals& totals, const GraphState& state);

}  // namespace kv
