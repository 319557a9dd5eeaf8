/*
 * Cuts a height into bands, each one step darker than the last.
 */
#include "editor/AboutGradient.h"

#include <algorithm>

namespace kv {

AboutGradient AboutGradientBands(int height) {
  AboutGradient g;
  if (height <= 0) return g;
  const int bandRows = height / 64 + 1;
  int rgb[3] = {240, 240, 240};
  const int step = std::max({rgb[0], rgb[1], rgb[2]}) / 64;
  int top = 0;
  while (g.count < 64) {
    // Height 200 gives 4-row bands: 50 fill it exactly, and the 51st, from 200 to 200, is empty
    // and ends the loop.
    const bool last = top + bandRows > height;
    g.bands[g.count++] = {top, last ? height : top + bandRows,
                          static_cast<platform::Color>(rgb[0] | rgb[1] << 8 | rgb[2] << 16)};
    if (last) break;
    top += bandRows;
    for (int& c : rgb)
      if (c > step) c -= step;
  }
  return g;
}

}  // namespace kv
