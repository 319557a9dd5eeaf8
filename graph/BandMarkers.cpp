#include "graph/BandMarkers.h"

#include <cmath>

namespace kv {

MarkerPlace BandMarker(const DerivedValues& d, int band) {
  const int x = kFirstColumn - static_cast<int>((std::log10(d.bandFreqHz[band]) - 1.0) / -kDecadesPerColumn);
  const int y = band == 1 || band == 7 ? kMarkerZeroDbRow
                                       : kMarkerZeroDbRow - static_cast<int>(d.bandGainDb[band] * d.pixelsPerDb);
  return {x, y};
}

}  // namespace kv
