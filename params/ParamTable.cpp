/*
 * Holds the row of each parameter word and converts between word values, their texts and band
 * numbers. Printing clamps the value and picks its text by the row's kind. Reading has no table of
 * its own: it prints the candidate values and compares, first as text and then as number, so the
 * two directions stay inverse. NumberOf serves both exact lookup and hints, while CommonSpelling
 * loosens the hints alone.
 */
#include "params/ParamTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kv {
namespace {

// The table argument defaults to Gain merely to fill the field; ValueToText looks at it just for
// rows of kind Table.
constexpr ParamInfo Row(const char* name, int32_t lo, int32_t hi, int32_t def, ParamKind kind,
                        ValueTable table = ValueTable::Gain) {
  return ParamInfo{name, lo, hi, def, kind, table};
}
// Index 72 of 0..144 is the flat setting, since -18 + 0.25 x 72 = 0 dB.
constexpr ParamInfo Gain(const char* n) { return Row(n, 0, 144, 72, ParamKind::Table, ValueTable::Gain); }
// The default is an index, not hertz: 64 stands for 80 Hz, 184 for 2k0 and 344 for 18k0.
constexpr ParamInfo Freq(const char* n, int32_t def) {
  return Row(n, 0, 364, def, ParamKind::Table, ValueTable::Frequency);
}
constexpr ParamInfo Width(const char* n) { return Row(n, 0, 39, 12, ParamKind::Table, ValueTable::Width); }
constexpr ParamInfo Slope(const char* n) { return Row(n, 0, 3, 1, ParamKind::Table, ValueTable::Slope); }
constexpr ParamInfo Mode(const char* n) { return Row(n, 0, 5, 0, ParamKind::Mode); }
constexpr ParamInfo Type(const char* n, int32_t def) { return Row(n, 0, 1, def, ParamKind::Type); }

}  // namespace

// Info indexes this array with the word number, so the rows must stay in the order of the Param
// enumeration. The extern declaration in the header gives the array external linkage, which a
// constexpr object would otherwise lack.
constexpr ParamInfo kParamRows[kParamCount] = {
    Row("bypass", 0, 1, 0, ParamKind::Switch),
    Row("trim", 5, 105, 55, ParamKind::Trim),
    Freq("b1Freq", 0), Slope("b1Slope"),
    Gain("b2Gain"), Freq("b2Freq", 64), Width("b2Width"),
    Gain("b3Gain"), Freq("b3Freq", 99), Width("b3Width"),
    Gain("b4Gain"), Freq("b4Freq", 184), Width("b4Width"),
    Gain("b5Gain"), Freq("b5Freq", 236), Width("b5Width"),
    Gain("b6Gain"), Freq("b6Freq", 289), Width("b6Width"),
    Freq("b7Freq", 344), Slope("b7Slope"),
    Mode("b1Mode"), Mode("b2Mode"), Mode("b3Mode"), Mode("b4Mode"),
    Mode("b5Mode"), Mode("b6Mode"), Mode("b7Mode"),
    Type("b2Type", 0), Type("b3Type", 1), Type("b5Type", 1), Type("b6Type", 0),
    Row("graphRange", 0, 2, 0, ParamKind::GraphRange),
    Row("monitor", 0, 5, 0, ParamKind::Table, ValueTable::Channel),
    Row("hq", 0, 1, 0, ParamKind::Switch),
    Row("abSelect", 0, 1, 0, ParamKind::ABSelect),
};

namespace {

// These arrays are indexed directly with the clamped value, so each needs an entry for every value
// its row allows; raising a row's maximum means adding a text here.
const char* const kModeTexts[] = {"off", "LR", "L", "R", "M", "S"};
const char* const kTypeTexts[] = {"shelf", "peak"};
const char* const kSwitchTexts[] = {"off", "on"};
const char* const kRangeTexts[] = {"6", "12", "24"};
const char* const kABTexts[] = {"A", "B"};

// The numeric reading of a text, where the word's values are numbers.
std::optional<double> NumberOf(int p, const std::string& text) {
  const ParamInfo& info = Info(p);
  if (info.kind == ParamKind::Trim || info.kind == ParamKind::GraphRange ||
      (info.kind == ParamKind::Table && info.table != ValueTable::Channel)) {
    std::string t = text;
    bool kilo = false;
    if (info.kind == ParamKind::Table && info.table == ValueTable::Frequency) {
      // The letter k stands where the decimal point belongs: "12k5" becomes "12.5" and then 12500.
      if (auto k = t.find('k'); k != std::string::npos) {
        t[k] = '.';
        kilo = true;
      }
    }
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // The whole text must be used up and the result finite, so "6x", an empty text, "inf" and
    // "nan" all count as no number.
    if (end == t.c_str() || *end != 0 || !std::isfinite(v)) return std::nullopt;
    return kilo ? v * 1000.0 : v;
  }
  return std::nullopt;
}

std::string Lowercase(std::string text) {
  // The parameter is unsigned char because tolower is undefined for negative values other than
  // EOF, which a plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A number as people often write it, in the table's spelling: a unit
// dropped ("1000Hz", "6dB") and a kilo that ends the number ("1.0k", "1kHz"
// for "1k0"). Only for hints: values themselves keep the table's texts.
std::string CommonSpelling(int p, const std::string& text) {
  std::string t = Lowercase(text);
  for (const char* unit : {"hz", "db"}) {
    const size_t n = std::strlen(unit);
    // A text that is nothing but the unit is left alone, so the result never becomes empty here.
    if (t.size() > n && t.compare(t.size() - n, n, unit) == 0) t.resize(t.size() - n);
  }
  const ParamInfo& info = Info(p);
  if (info.kind == ParamKind::Table && info.table == ValueTable::Frequency && t.size() > 1 && t.back() == 'k') {
    t.pop_back();
    char* end = nullptr;
    const double kilo = std::strtod(t.c_str(), &end);
    if (end != t.c_str() && *end == 0) {
      char hz[32];
      // Seventeen significant digits let NumberOf read back the same double. "1kHz" has become "1"
      // by now and leaves as "1000", without a k to be scaled twice.
      std::snprintf(hz, sizeof hz, "%.17g", kilo * 1000.0);
      return hz;
    }
  }
  return t;
}

}  // namespace

int ParamByName(const std::string& name) {
  // The comparison is exact, including case, so "B4gain" finds nothing.
  for (int p = 0; p < kParamCount; ++p)
    if (name == kParamRows[p].name) return p;
  return -1;
}

double TrimDb(int32_t position) { return (55 - position) * 0.25; }

std::string ValueToText(int p, int32_t v) {
  const ParamInfo& info = Info(p);
  // Clamping first keeps the array and table lookups below inside their bounds for any v; p itself
  // must already be a valid word number.
  v = ClampToRange(p, v);
  switch (info.kind) {
    case ParamKind::Switch: return kSwitchTexts[v];
    case ParamKind::Mode: return kModeTexts[v];
    case ParamKind::Type: return kTypeTexts[v];
    case ParamKind::GraphRange: return kRangeTexts[v];
    case ParamKind::ABSelect: return kABTexts[v];
    case ParamKind::Trim: {
      char text[16];
      std::snprintf(text, sizeof text, "%.2f", TrimDb(v));
      return text;
    }
    case ParamKind::Table: break;
  }
  return TableText(info.table, v);
}

std::optional<int32_t> TextToValue(int p, const std::string& text) {
  const ParamInfo& info = Info(p);
  // The exact text wins before any numeric reading. It is also the sole way to match modes, types,
  // switches and channels, for which NumberOf returns nothing.
  for (int32_t v = info.minimum; v <= info.maximum; ++v)
    if (ValueToText(p, v) == text) return v;
  // Accept numbers written differently ("6" for "6.00", "1000" for "1k0")
  // as long as they name a table value exactly.
  if (auto number = NumberOf(p, text)) {
    // Both sides go through NumberOf, so exact comparison works for "6" against "6.00"; a number
    // between two steps, such as "6.1", is refused rather than rounded.
    for (int32_t v = info.minimum; v <= info.maximum; ++v)
      if (NumberOf(p, ValueToText(p, v)) == *number) return v;
  }
  return std::nullopt;
}

NamedValue ParseNamedValue(const std::string& nameEqualsText) {
  const size_t eq = nameEqualsText.find('=');
  if (eq == std::string::npos) return {};
  NamedValue named;
  named.param = ParamByName(nameEqualsText.substr(0, eq));
  // An unknown name must not reach TextToValue, because Info(-1) would read before the first row.
  if (named.param >= 0) named.value = TextToValue(named.param, nameEqualsText.substr(eq + 1));
  return named;
}

std::string NearestTexts(int p, const std::string& text, int count) {
  const ParamInfo& info = Info(p);
  std::vector<int32_t> values;
  for (int32_t v = info.minimum; v <= info.maximum; ++v) values.push_back(v);
  if (auto number = NumberOf(p, CommonSpelling(p, text))) {
    // Dereferencing is sound because a word that accepts a numeric input has only numeric texts.
    // The stable sort leaves ties in ascending order: "6.125" on a gain word lists "6.00" before
    // "6.25".
    std::stable_sort(values.begin(), values.end(), [&](int32_t a, int32_t b) {
      return std::fabs(*NumberOf(p, ValueToText(p, a)) - *number) <
             std::fabs(*NumberOf(p, ValueToText(p, b)) - *number);
    });
  } else {
    // A word in another case ("lr") first.
    std::stable_partition(values.begin(), values.end(),
                          [&](int32_t v) { return Lowercase(ValueToText(p, v)) == Lowercase(text); });
  }
  std::string out;
  for (int i = 0; i < count && i < static_cast<int>(values.size()); ++i) {
    if (i > 0) out += ", ";
    out += "\"" + ValueToText(p, values[i]) + "\"";
  }
  return out;
}

// Bands 2..6 own three consecutive words each, hence the step of 3: band 4 gives 4 + 3 x 2 = 10,
// b4Gain.
int GainParam(int band) { return band >= 2 && band <= 6 ? b2Gain + 3 * (band - 2) : -1; }
int WidthParam(int band) { return band >= 2 && band <= 6 ? b2Width + 3 * (band - 2) : -1; }
int FreqParam(int band) {
  if (band == 1) return b1Freq;
  if (band == 7) return b7Freq;
  return band >= 2 && band <= 6 ? b2Freq + 3 * (band - 2) : -1;
}
int TypeParam(int band) {
  switch (band) {
    case 2: return b2Type;
    case 3: return b3Type;
    case 5: return b5Type;
    case 6: return b6Type;
    default: return -1;
  }
}

int BandOfParam(int p) {
  if (p == b1Freq || p == b1Slope) return 1;
  // Integer division maps the three words of a band to one number: b4Width is 12, and 2 + (12 - 4)
  // / 3 = 4.
  if (p >= b2Gain && p <= b6Width) return 2 + (p - b2Gain) / 3;
  if (p == b7Freq || p == b7Slope) return 7;
  if (p >= b1Mode && p <= b7Mode) return p - b1Mode + 1;
  switch (p) {
    case b2Type: return 2;
    case b3Type: return 3;
    case b5Type: return 5;
    case b6Type: return 6;
    default: return 0;
  }
}

}  // namespace kv
