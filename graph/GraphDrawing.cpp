/*
 * Composes the graph in the skin bitmap through a memory context, then copies the area to the
 * window in one step, so partial drawing does not show. Black has to come first because the grid
 * is ORed onto what is already there. Objects selected into a context are put back before it is
 * deleted, which leaves the bitmaps free for the next drawing.
 */
#include "graph/GraphDrawing.h"

#include "graph/GraphAxis.h"

namespace kv {

using namespace platform;

namespace {

// The grids and the copy to the window cover the graph area; curves and
// markers keep within the curve rectangle.
constexpr LayoutRect kArea = LayoutOf(Control::GraphArea);
constexpr int kAreaLeft = kArea.left, kAreaTop = kArea.top, kAreaWidth = kArea.Width(), kAreaHeight = kArea.Height();
constexpr int kTop = kCurveRect.top, kBottom = kCurveRect.bottom;
constexpr int kCentre = kCurveZeroDbRow;

void DrawColumn(const GraphTools& t, ContextHandle dc, int x, int mode, double total, double pixelsPerDb) {
  t.platform.SelectObject(dc, t.curvePens[mode]);
  // Adding 0.5 before truncation rounds to the nearest row: with centre 100, 5 pixels per dB and
  // 3.25 dB, 100.5 - 16.25 = 84.25 gives row 84.
  const int y = static_cast<int>(kCentre + 0.5 - pixelsPerDb * total);
  const int end = CurveEndRow(y);
  t.platform.MoveTo(dc, x, kCentre);
  // A line leaves out its end point, so one of no length would draw nothing; the single pixel
  // keeps the 0 dB row visible.
  if (end == kCentre)
    t.platform.SetPixel(dc, x, kCentre, t.curveColors[mode]);
  else
    t.platform.LineTo(dc, x, end);
}

// Four corner brackets of the square around (x, y), three pixels a stroke.
void DrawMarker(const GraphTools& t, ContextHandle dc, int x, int y) {
  if (!MarkerDrawnAtRow(y)) return;
  // dx and dy are 1 or -1 and point both strokes from the corner towards the marker's middle.
  auto bracket = [&](int cx, int cy, int dx, int dy) {
    t.platform.MoveTo(dc, cx, cy);
    t.platform.LineTo(dc, cx + 3 * dx, cy);
    t.platform.MoveTo(dc, cx, cy);
    t.platform.LineTo(dc, cx, cy + 3 * dy);
  };
  // A pair of corners on or beyond the rectangle's edge is left out, while the other pair may
  // still be drawn.
  if (y - 5 > kTop) {
    bracket(x - 5, y - 5, 1, 1);
    bracket(x + 5, y - 5, -1, 1);
  }
  if (y + 5 < kBottom) {
    bracket(x - 5, y + 5, 1, -1);
    bracket(x + 5, y + 5, -1, -1);
  }
}

}  // namespace

void DrawGraph(const GraphTools& t, const ModeTotals& totals, const GraphState& s) {
  Platform& p = t.platform;
  const ContextHandle dc = p.CreateMemoryContext(t.window);
  const Handle previous = p.SelectObject(dc, t.skin);
  // Without the skin selected there is nothing to draw on, so the window keeps its present
  // picture.
  if (previous == 0) {
    p.DeleteMemoryContext(dc);
    return;
  }
  p.Blit(dc, kAreaLeft, kAreaTop, kAreaWidth, kAreaHeight, 0, 0, 0, RasterOp::Blackness);

  constexpr int kDrawOrder[5] = {5, 4, 3, 2, 1};  // S, M, R, L, LR
  for (int x = kFirstColumn; x <= kLastColumn; ++x)
    for (int mode : kDrawOrder)
      if (s.monitor == 0 || s.monitor == mode) DrawColumn(t, dc, x, mode, totals.db[mode][x], s.pixelsPerDb);

  // The range indexes backgrounds; any other value leaves the graph without a grid.
  if (s.graphRange >= 0 && s.graphRange <= 2) {
    const ContextHandle grid = p.CreateMemoryContext(t.window);
    const Handle old = p.SelectObject(grid, t.backgrounds[s.graphRange]);
    if (old != 0) {
      p.Blit(dc, kAreaLeft, kAreaTop, kAreaWidth, kAreaHeight, grid, 0, 0, RasterOp::SourcePaint);
      p.SelectObject(grid, old);
    }
    p.DeleteMemoryContext(grid);
  }

  for (int band = 1; band <= 7; ++band) {
    p.SelectObject(dc, s.modes[band] > 0 ? t.markerPens[band] : t.offMarkerPen);
    DrawMarker(t, dc, s.handleX[band], s.handleY[band]);
  }

  // Source and target coordinates agree because the skin holds the whole face. The copy must
  // precede deselecting the skin.
  p.Blit(t.window, kAreaLeft, kAreaTop, kAreaWidth, kAreaHeight, dc, kAreaLeft, kAreaTop, RasterOp::SourceCopy);
  p.SelectObject(dc, previous);
  p.DeleteMemoryContext(dc);
}

}  // namespace kv
