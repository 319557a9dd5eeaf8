// Where the response graph lies in the editor, read from the layout's curve
// rectangle: one response column per window column, 10 Hz at the left edge
// and 0.0065 decades a column to the right (log10 f = 1 + 0.0065 (x - left));
// 0 dB on the middle row for the band markers, one row lower for the curves.
#pragma once

#include "editor/Layout.h"

namespace kv {

inline constexpr LayoutRect kCurveRect = LayoutOf(Control::CurveRect);

constexpr int kFirstColumn = kCurveRect.left;
constexpr int kLastColumn = kCurveRect.right;
constexpr double kDecadesPerColumn = 0.0065;

constexpr int kMarkerZeroDbRow = kCurveRect.top + (kCurveRect.bottom - kCurveRect.top) / 2;
constexpr int kCurveZeroDbRow = kMarkerZeroDbRow + 1;

// The graph draws a band's marker (its brackets reach 5 rows either side)
// only while it comes within 3 rows of the curve rectangle; one further out
// is not there to see, so it takes no press either.
constexpr bool MarkerDrawnAtRow(int y) { return y - 5 <= kCurveRect.bottom - 3 && y + 5 >= kCurveRect.top + 3; }

}  // namespace kv
