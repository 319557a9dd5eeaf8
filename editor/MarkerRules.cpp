/*
 * Turns a graph position into a frequency or gain, then scans the value table's texts from entry 0
 * for the first that reaches it.
 */
#include "editor/MarkerRules.h"

#include <algorithm>
#include <cmath>

#include "graph/GraphAxis.h"
#include "params/ValueTables.h"

namespace kv {
namespace {

template <class Value>
int32_t FirstEntryAtLeast(ValueTable table, int32_t maximum, double wanted, Value value) {
  const int32_t last = std::min(maximum, static_cast<int32_t>(EntryCount(table) - 1));
  for (int32_t i = 0; i <= last; ++i)
    if (value(TableText(table, i)) >= wanted) return i;
  return -1;
}

}  // namespace

int32_t FrequencyIndexAtColumn(int x, int32_t maximum) {
  const double f = std::clamp(std::pow(10.0, (x - kFirstColumn) * kDecadesPerColumn + 1.0), 16.0, 20000.0);
  return FirstEntryAtLeast(ValueTable::Frequency, maximum, f, ParseFrequencyText);
}

int32_t GainIndexAtRow(int y, double pixelsPerDb, int32_t maximum) {
  // Written as a negation so that NaN is refused along with zero and negative scales.
  if (!(pixelsPerDb > 0.0)) return -1;
  const double v = (kMarkerZeroDbRow - y) * 2.0 / pixelsPerDb;
  // At 4 pixels a dB, 5 rows up give v = 2.5, rounded to 3, so 1.5 dB.
  const double g = std::round(v) * 0.5;  // halves away from zero
  return FirstEntryAtLeast(ValueTable::Gain, maximum, g, ParseGainText);
}

}  // namespace kv
