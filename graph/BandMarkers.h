// Where the graph shows each band's marker, on the graph's axes: at the
// column of the band frequency, x = left - trunc((log10 f - 1) / -0.0065),
// and for bands 2..6 at the row of its gain, y = middle - trunc(gain x
// pixelsPerDb); the cuts' markers sit on the 0 dB row. The editor picks a
// marker up within 5 pixels of it.
#pragma once

#include "graph/GraphAxis.h"
#include "params/DerivedValues.h"

namespace kv {

struct MarkerPlace {
  int x, y;
};

// From values parameter application has derived for band 1..7.
MarkerPlace BandMarker(const DerivedValues& derived, int band);

constexpr LayoutRect MarkerHitRect(MarkerPlace m) { return {m.x - 5, m.y - 5, m.x + 5, m.y + 5}; }

}  // namespace kv
