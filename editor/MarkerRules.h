// Where a dragged band marker puts its value. Columns of the graph are
// logarithmic in frequency, 0.0065 decades a pixel from 10 Hz at the curve
// rectangle's left edge; rows are pixelsPerDb a dB from 0 dB at its middle
// row, in half-dB steps (graph/GraphAxis.h).
#pragma once

#include <cstdint>

namespace kv {

// The first frequency entry 0..maximum at or above the column's frequency
// (kept within 16 Hz..20 kHz); -1 when none is.
int32_t FrequencyIndexAtColumn(int x, int32_t maximum);
// The first gain entry 0..maximum at or above the row's gain, rounded to
// half a dB; -1 when none is.
int32_t GainIndexAtRow(int y, double pixelsPerDb, int32_t maximum);

}  // namespace kv
