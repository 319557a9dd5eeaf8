/*
 * Converts between a parameter's stored word and its plain number. Table words go through arrays
 * of numbers parsed once from the table texts, trim through a linear formula, and the rest stand
 * for themselves. The way back, switches apart, rounds to the nearest word, ties to the lower
 * number, and ends inside the parameter's range.
 */
#include "instance/PlainValues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "params/ParamTable.h"
#include "params/ValueTables.h"

namespace kv {
namespace {

// The numbers the table texts name, ascending, parsed as the designs parse them.
struct TableNumbers {
  double gainDb[kGainEntries];
  double frequencyHz[kFrequencyEntries];
  double widthOctaves[kWidthEntries];
  double slopeDbPerOctave[kSlopeEntries];
  TableNumbers() {
    for (int i = 0; i < kGainEntries; ++i) gainDb[i] = ParseGainText(TableText(ValueTable::Gain, i));
    for (int i = 0; i < kFrequencyEntries; ++i)
      frequencyHz[i] = ParseFrequencyText(TableText(ValueTable::Frequency, i));
    for (int i = 0; i < kWidthEntries; ++i) widthOctaves[i] = ParseWidthText(TableText(ValueTable::Width, i));
    for (int i = 0; i < kSlopeEntries; ++i) slopeDbPerOctave[i] = std::atof(TableText(ValueTable::Slope, i));
  }
  // Channel has no numbers here and gives null, so both callers rule it out before they use the
  // result.
  const double* Of(ValueTable t) const {
    switch (t) {
      case ValueTable::Gain: return gainDb;
      case ValueTable::Frequency: return frequencyHz;
      case ValueTable::Width: return widthOctaves;
      case ValueTable::Slope: return slopeDbPerOctave;
      case ValueTable::Channel: break;
    }
    return nullptr;
  }
};
const TableNumbers kNumbers;

int32_t NearestEntry(const double* values, int count, double x) {
  const double* above = std::lower_bound(values, values + count, x);
  // The two ends are settled first, since below and above must both exist. Among 1, 2 and 4, x = 3
  // is equally near 2 and 4 and takes 2.
  if (above == values) return 0;
  if (above == values + count) return count - 1;
  const double* below = above - 1;
  return static_cast<int32_t>(x - *below <= *above - x ? below - values : above - values);
}

// Enumerations hold small integers; numbers between two take the nearer.
int32_t NearestIndex(int p, double x) {
  const ParamInfo& info = Info(p);
  // This sends halves down, where std::round would send 2.5 up: 2.5 gives 2, 2.6 gives 3.
  const double r = std::ceil(x - 0.5);
  return r < info.minimum ? info.minimum : (r > info.maximum ? info.maximum : static_cast<int32_t>(r));
}

}  // namespace

double PlainValueOfWord(int p, int32_t v) {
  const ParamInfo& info = Info(p);
  v = ClampToRange(p, v);
  if (info.kind == ParamKind::Trim) return TrimDb(v);
  if (info.kind == ParamKind::Table && info.table != ValueTable::Channel) return kNumbers.Of(info.table)[v];
  return v;
}

std::optional<int32_t> WordOfPlainValue(int p, double x) {
  if (!std::isfinite(x)) return std::nullopt;
  const ParamInfo& info = Info(p);
  if (info.kind == ParamKind::Switch) return x > 0.0 ? 1 : 0;
  if (info.kind == ParamKind::Trim) {
    // Positions run opposite to the gain: 55 - dB / 0.25.
    const double steps = std::floor(-x / 0.25 + 0.5);
    // 6 dB gives -24 steps and word 31; -0.125 dB gives 1 step and word 56, the lower gain. The
    // limit of a million comes before the cast, which is undefined for a double that int32_t
    // cannot hold.
    return ClampToRange(p, static_cast<int32_t>(std::fmax(-1e6, std::fmin(1e6, steps))) + 55);
  }
  if (info.kind == ParamKind::Table && info.table != ValueTable::Channel)
    return NearestEntry(kNumbers.Of(info.table), EntryCount(info.table), x);
  return NearestIndex(p, x);
}

}  // namespace kv
