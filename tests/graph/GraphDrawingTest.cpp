// Drawing the graph from given totals onto a soft surface.
#include <gtest/gtest.h>

#include "graph/GraphDrawing.h"
#include "platform/soft/SoftPlatform.h"

namespace kv {
namespace {

using platform::Color;

constexpr Color kRed = 0x0000FF, kBlue = 0xFF0000, kMagenta = 0xFF00FF, kYellow = 0x00FFFF, kGreen = 0x00FF00;
constexpr Color kGrey = 0x8C8C8C;

struct Surface {
  platform::SoftPlatform p;
  platform::BitmapHandle window = p.CreateBitmap({642, 370}, 0x202020);
  platform::ContextHandle windowDc = p.CreateMemoryContext(0);
  platform::BitmapHandle skin = p.CreateBitmap({642, 370}, 0x404040);
  platform::BitmapHandle grid = p.CreateBitmap({537, 150}, 0x000000);
  GraphTools tools{p, windowDc, skin, {grid, grid, grid}, {}, {}, {}, 0};
  ModeTotals totals;
  GraphState state{0, 0, 12.0, {}, {}, {}};

  Surface() {
    p.SelectObject(windowDc, window);
    const Color curves[6] = {0, kRed, kBlue, kMagenta, kYellow, kGreen};
    for (int m = 1; m <= 5; ++m) {
      tools.curvePens[m] = p.CreatePen(curves[m]);
      tools.curveColors[m] = curves[m];
    }
    for (int b = 1; b <= 7; ++b) {
      tools.markerPens[b] = p.CreatePen(0xFFFFFF);
      state.handleX[b] = 100 + 50 * b;
      state.handleY[b] = -1000;  // far off: no marker unless a test places one
    }
    tools.offMarkerPen = p.CreatePen(kGrey);
  }
  Color At(int x, int y) { return p.BitmapPixels(window).Pixel(x, y); }
  void Draw() { DrawGraph(tools, totals, state); }
};

TEST(GraphDrawing, ZeroTotalsDrawTheCentreLineInTheLastColour) {
  Surface s;
  s.Draw();
  EXPECT_EQ(s.At(200, 109), kRed);
  EXPECT_EQ(s.At(200, 108), 0u);
  EXPECT_EQ(s.At(200, 110), 0u);
  EXPECT_EQ(s.At(12, 34), 0u);      // the graph area is black
  EXPECT_EQ(s.At(11, 34), 0x202020u);  // and nothing outside it changed
}

TEST(GraphDrawing, TotalsFillFromTheCentreAndClipAtTheEdges) {
  Surface s;
  s.state.monitor = 0;
  for (int x = 26; x <= 534; ++x) s.totals.db[1][x] = 3.0;  // LR +3 dB
  s.totals.db[1][300] = 10.0;                               // beyond +-6 dB
  s.totals.db[1][301] = -10.0;
  s.Draw();
  EXPECT_EQ(s.At(200, 74), kRed);  // y = 73: a line over 109 .. 74
  EXPECT_EQ(s.At(200, 109), kRed);
  EXPECT_EQ(s.At(200, 73), 0u);
  EXPECT_EQ(s.At(300, 38), kRed);  // clipped to 109 .. 38
  EXPECT_EQ(s.At(300, 37), 0u);
  EXPECT_EQ(s.At(301, 180), kRed);  // clipped to 109 .. 180
  EXPECT_EQ(s.At(301, 181), 0u);
}

TEST(GraphDrawing, TheMonitorPicksWhichTotalsShow) {
  Surface s;
  for (int x = 26; x <= 534; ++x) {
    s.totals.db[2][x] = 2.0;   // L
    s.totals.db[3][x] = -2.0;  // R
  }
  s.state.monitor = 3;
  s.Draw();
  EXPECT_EQ(s.At(200, 120), kMagenta);
  EXPECT_EQ(s.At(200, 100), 0u);
  EXPECT_EQ(s.At(200, 109), kMagenta);
}

TEST(GraphDrawing, MarkersShowTheirBracketsWithinTheCurveRectangle) {
  Surface s;
  s.state.modes[2] = 1;
  s.state.handleX[2] = 200;
  s.state.handleY[2] = 108;
  s.state.handleX[3] = 300;  // off: grey
  s.state.handleY[3] = 108;
  s.state.handleX[4] = 400;  // near the top: lower brackets only
  s.state.handleY[4] = 38;
  s.state.handleX[5] = 450;  // +12 dB at +-6 dB: above the graph, not drawn
  s.state.handleY[5] = 108 - 144;
  s.Draw();
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(s.At(195 + d, 103), 0xFFFFFFu);
    EXPECT_EQ(s.At(195, 103 + d), 0xFFFFFFu);
    EXPECT_EQ(s.At(205 - d, 113), 0xFFFFFFu);
  }
  EXPECT_EQ(s.At(198, 103), 0u);  // the stroke ends short of x - 2
  EXPECT_EQ(s.At(295, 103), kGrey);
  EXPECT_EQ(s.At(395, 33 + 0), 0x202020u);  // no upper bracket at y 33
  EXPECT_EQ(s.At(395, 43), kGrey);
  for (int y = 34; y <= 183; ++y) EXPECT_NE(s.At(445, y), 0xFFFFFFu);
}

}  // namespace
}  // namespace kv
