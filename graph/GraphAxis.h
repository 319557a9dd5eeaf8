// Where the response graph lies in the editor, read from the layout's curve
// rectangle: one response column per window column, 10 Hz at the left edge
// and 0.0065 decades a column to the right (log10 f = 1 + 0.0065 (x - left));
// 0 dB on the middle row for the band markers, one row lower for the curves.
#pragma once

#include <cmath>

#include "editor/Layout.h"

namespace kv {

inline constexpr LayoutRect kCurveRect = LayoutOf(Control::CurveRect);

constexpr int kFirstColumn = kCurveRect.left;
constexpr int kLastColumn = kCurveRect.right;
constexpr double kDecadesPerColumn = 0.0065;

constexpr int kMarkerZeroDbRow = kCurveRect.top + (kCurveRect.bottom - kCurveRect.top) / 2;
constexpr int kCurveZeroDbRow = kMarkerZeroDbRow + 1;

// The column of a frequency, truncated towards the left edge: where a band's
// marker and a grid line of the background sit.
inline int ColumnOfFrequency(double hz) {
  return kFirstColumn - static_cast<int>((std::log10(hz) - 1.0) / -kDecadesPerColumn);
}

// Where a curve's column ends, drawn from the 0 dB row towards row y: at y
// while it lies 5 rows or more inside the curve rectangle, else 2 rows
// inside its bottom or 3 inside its top.
constexpr int CurveEndRow(int y) {
  if (y > kCurveRect.bottom - 4) return kCurveRect.bottom - 2;
  if (y < kCurveRect.top + 5) return kCurveRect.top + 3;
  return y;
}

// The graph draws a band's marker (its brackets reach 5 rows either side)
// only while it comes within 3 rows of the curve rectangle; one further out
// is not there to see, so it takes no press either.
constexpr bool MarkerDrawnAtRow(int y) { return y - 5 <= kCurveRect.bottom - 3 && y + 5 >= kCurveRect.top + 3; }

}  // namespace kv
