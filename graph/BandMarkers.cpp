/*
 * Turns a band's derived frequency and gain into a marker position; fractions of a row drop
 * towards 0 dB.
 */
#include "graph/BandMarkers.h"

namespace kv {

MarkerPlace BandMarker(const DerivedValues& d, int band) {
  const int x = ColumnOfFrequency(d.bandFreqHz[band]);
  const int y = band == 1 || band == 7 ? kMarkerZeroDbRow
                                       : kMarkerZeroDbRow - static_cast<int>(d.bandGainDb[band] * d.pixelsPerDb);
  return {x, y};
}

}  // namespace kv
