/*
 * Builds the parameter list once from the port table, then converts between a word's integer, its
 * value in port units and its text. The word is the middle step: TextOfValue first finds the word
 * for a value, and ValueOfText turns text into a word and returns that word's value. Bypass skips
 * the port conversion both ways, because its port is the inverted switch.
 */
#include "formats/FormatParameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "lv2/PortMapping.h"
#include "lv2/PortTable.h"
#include "params/ParamTable.h"

namespace kv {
namespace {

struct Table {
  std::array<FormatParameter, kParamCount> rows{};
  int count = 0;
  // Place of each word in rows, or -1 for a word the loop below finds no port for.
  int indexOfWord[kParamCount];
  Table() {
    std::fill(std::begin(indexOfWord), std::end(indexOfWord), -1);
    for (int k = 0; k < kPortCount; ++k) {
      const PortInfo& port = PortAt(k);
      if (port.role != PortRole::Word && port.role != PortRole::Enabled) continue;
      const int p = port.word;
      const ParamInfo& info = Info(p);
      // A word's lowest number need not give its lowest value, so the two ends are sorted when the
      // row is filled.
      const double low = ValueOfWord(p, info.minimum), high = ValueOfWord(p, info.maximum);
      const bool table =
          info.kind == ParamKind::Table && info.table != ValueTable::Channel && info.table != ValueTable::Slope;
      // Trims and value tables count as continuous, except the Channel and Slope tables, which are
      // enumerations.
      const bool stepped = !table && info.kind != ParamKind::Trim;
      indexOfWord[p] = count;
      rows[count++] = {p,
                       p == bypass ? "Bypass" : port.name,
                       std::min(low, high),
                       std::max(low, high),
                       ValueOfWord(p, info.defaultValue),
                       info.maximum - info.minimum,
                       stepped,
                       p == bypass};
    }
  }
};

const Table& Parameters() {
  // Built at the first call and kept, so pointers and references to its rows stay valid.
  static const Table table;
  return table;
}

}  // namespace

int FormatParameterCount() { return Parameters().count; }
// The index must lie in 0..FormatParameterCount() - 1.
const FormatParameter& FormatParameterAt(int index) { return Parameters().rows[index]; }

const FormatParameter* FormatParameterOfWord(int p) {
  if (p < 0 || p >= kParamCount || Parameters().indexOfWord[p] < 0) return nullptr;
  return &Parameters().rows[Parameters().indexOfWord[p]];
}

double ValueOfWord(int p, int32_t v) { return p == bypass ? ClampToRange(p, v) : PortValueOfWord(p, v); }

std::optional<int32_t> WordOfValue(int p, double x) {
  if (!std::isfinite(x)) return std::nullopt;
  if (p == bypass) return x >= 0.5 ? 1 : 0;
  // Port values are floats: a double beyond a float's range takes its end first.
  const double limit = std::numeric_limits<float>::max();
  return WordOfPortValue(p, static_cast<float>(std::clamp(x, -limit, limit)));
}

bool TextOfValue(int p, double x, char* out, size_t size) {
  const std::optional<int32_t> v = WordOfValue(p, x);
  const std::string text = v ? ValueToText(p, *v) : std::string();
  // The terminator needs room too: "1k0" takes a size of 4. A non-finite x writes an empty text
  // and still returns false.
  if (size == 0 || text.size() >= size) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return v.has_value();
}

std::optional<double> ValueOfText(int p, const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::optional<int32_t> v = TextToValue(p, text);
  if (!v) return std::nullopt;
  return ValueOfWord(p, *v);
}

}  // namespace kv
