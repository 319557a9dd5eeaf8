// The scales' lettering (graph, trim and meter): a 3 x 5 pixel font, drawn without smoothing, so
// that small numbers stay legible at 1:1 ("4.5" keeps its point, a 5 never
// reads as a 6). Only the characters the scales use exist.
#pragma once

#include <string_view>

#include "resources/SkinGeneratorCanvas.h"

namespace kv::skin {

enum class Align { Left, Centre, Right };

int PixelTextWidth(std::string_view text);
// Text with its bottom row on `baseline`; x is its left edge, centre or right
// edge (excluded) by `align`.
void PixelText(Canvas& canvas, std::string_view text, double x, int baseline, Color color,
               Align align = Align::Left);

}  // namespace kv::skin
