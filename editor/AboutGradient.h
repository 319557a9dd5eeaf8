// The About box's background: grey bands from light at the top to darker at
// the bottom. The bands are H / 64 + 1 rows high; each is 3 darker on every
// colour component (as long as a component stays above 3) than the one
// above, starting at (240, 240, 240); the band that would reach past the
// bottom is cut there, so at most 64 bands are filled.
#pragma once

#include "platform/platform.h"

namespace kv {

struct GradientBand {
  int top = 0, bottom = 0;  // rows top..bottom-1
  platform::Color color = 0;
};

struct AboutGradient {
  GradientBand bands[64];
  int count = 0;
};

AboutGradient AboutGradientBands(int height);

}  // namespace kv
