// The graph backgrounds: a grid with its labels on black, since the editor
// ORs them over the curves it has drawn on black.
#include <cmath>
#include <cstdio>

#include "graph/GraphAxis.h"
#include "resources/SkinGenerator.h"
#include "resources/SkinGeneratorPixelFont.h"
#include "resources/SkinGeneratorWidgets.h"

namespace kv::skin {
namespace {

constexpr int kRows = LayoutOf(Control::GraphArea).Height();
constexpr int kZeroRow = kCurveZeroDbRow - LayoutOf(Control::GraphArea).top;
constexpr int kLineSpacing = 18;
constexpr Color kMinorLine = Rgb(30, 41, 34);
constexpr Color kMajorLine = Rgb(48, 64, 53);
constexpr Color kZeroLine = Rgb(66, 86, 71);
constexpr Color kGridLabel = Rgb(124, 148, 128);

// The dB value of each label step per range: 1.5, 3 and 6 dB.
constexpr double kLabelStep[3] = {1.5, 3.0, 6.0};

void DbLabel(double db, char* text, size_t size) {
  if (db == std::floor(db)) std::snprintf(text, size, "%d", static_cast<int>(db));
  else std::snprintf(text, size, "%.1f", db);
}

}  // namespace

Canvas DrawGraphBackground(int range) {
  Canvas c(At(Control::GraphArea).Width(), kRows, 0);
  const int left = At(Control::CurveRect).left - At(Control::GraphArea).left;
  const int right = At(Control::CurveRect).right - At(Control::GraphArea).left;

  // Frequency lines: every 10, 100, 1k and 10k step, decades brighter, and 20 kHz.
  for (double decade : {10.0, 100.0, 1000.0, 10000.0}) {
    for (int k = 1; k <= 9; ++k) {
      const double f = decade * k;
      const int x = ColumnOfFrequency(f) - At(Control::GraphArea).left;
      c.Fill({double(x), 14, x + 1.0, 137}, k == 1 ? kMajorLine : kMinorLine);
    }
  }
  const int x20k = ColumnOfFrequency(20000.0) - At(Control::GraphArea).left;
  c.Fill({double(x20k), 14, x20k + 1.0, 137}, kMajorLine);

  // Seven dB lines 18 rows apart around the 0 dB row, each labelled at the
  // left, its five-row digits centred on the line.
  for (int k = -3; k <= 3; ++k) {
    const int y = kZeroRow + k * kLineSpacing;
    c.Fill({double(left), double(y), right + 1.0, y + 1.0}, k == 0 ? kZeroLine : kMinorLine);
    char text[16];
    DbLabel(-k * kLabelStep[range], text, sizeof text);
    PixelText(c, text, left - 1, y + 2, kGridLabel, Align::Right);
  }
  PixelText(c, "dB", 1, 9, kGridLabel);

  const struct {
    double hz;
    const char* text;
  } kFrequencyLabels[] = {{10, "10"},   {20, "20"}, {50, "50"}, {100, "100"}, {200, "200"},
                          {500, "500"}, {1e3, "1k"}, {2e3, "2k"}, {5e3, "5k"}, {1e4, "10k"},
                          {2e4, "20k"}};
  for (const auto& label : kFrequencyLabels)
    PixelText(c, label.text, ColumnOfFrequency(label.hz) - At(Control::GraphArea).left + 0.5, 145, kGridLabel,
              Align::Centre);
  PixelText(c, "Hz", At(Control::GraphArea).Width() - 2, 9, kGridLabel, Align::Right);
  return c;
}

}  // namespace kv::skin
