/*
 * Ties each host-visible parameter to an assignment word through one table and converts between a
 * word's value, its plain value, its step and its text. Ranges and texts of words come from the
 * parameter tables, while dither, which has no word, takes its own branch. The plain ends are
 * found through ValueAtStep and PlainValue, so they follow the step order. Typed text is first
 * compared with the values' own texts and only then read as a number.
 */
#include "instance/HostParameters.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "instance/PlainValues.h"
#include "params/ParamTable.h"
#include "params/StartWords.h"

namespace kv {

using enum HostParameterKind;
using enum ValueUnit;

// A row's position is the parameter's number, and Lv2PortOf adds 4 to it: trim, row 1, is port 5
// and dither, row 34, is port 38. Inserting or moving a row therefore renumbers the ports after
// it.
const HostParameter kHostParameters[kHostParameterCount] = {
    {"Bypass", Bypass, bypass, 0, None},
    {"Trim", Word, trim, 0, Decibels},
    {"B1 mode", Word, b1Mode, 1, None},
    {"B1 frequency", Word, b1Freq, 1, Hertz},
    {"B1 slope", Word, b1Slope, 1, DecibelsPerOctave},
    {"B2 mode", Word, b2Mode, 2, None},
    {"B2 type", Word, b2Type, 2, None},
    {"B2 frequency", Word, b2Freq, 2, Hertz},
    {"B2 gain", Word, b2Gain, 2, Decibels},
    {"B2 width", Word, b2Width, 2, Octaves},
    {"B3 mode", Word, b3Mode, 3, None},
    {"B3 type", Word, b3Type, 3, None},
    {"B3 frequency", Word, b3Freq, 3, Hertz},
    {"B3 gain", Word, b3Gain, 3, Decibels},
    {"B3 width", Word, b3Width, 3, Octaves},
    {"B4 mode", Word, b4Mode, 4, None},
    {"B4 frequency", Word, b4Freq, 4, Hertz},
    {"B4 gain", Word, b4Gain, 4, Decibels},
    {"B4 width", Word, b4Width, 4, Octaves},
    {"B5 mode", Word, b5Mode, 5, None},
    {"B5 type", Word, b5Type, 5, None},
    {"B5 frequency", Word, b5Freq, 5, Hertz},
    {"B5 gain", Word, b5Gain, 5, Decibels},
    {"B5 width", Word, b5Width, 5, Octaves},
    {"B6 mode", Word, b6Mode, 6, None},
    {"B6 type", Word, b6Type, 6, None},
    {"B6 frequency", Word, b6Freq, 6, Hertz},
    {"B6 gain", Word, b6Gain, 6, Decibels},
    {"B6 width", Word, b6Width, 6, Octaves},
    {"B7 mode", Word, b7Mode, 7, None},
    {"B7 frequency", Word, b7Freq, 7, Hertz},
    {"B7 slope", Word, b7Slope, 7, DecibelsPerOctave},
    {"Monitor", Word, monitor, 0, None},
    {"High quality", Word, hq, 0, None},
    {"Dither to 24 bits", Dither, -1, 0, None},
};

namespace {

// Must be asked before a row's word is used as an index, because dither's word is -1.
bool IsDither(int i) { return kHostParameters[i].kind == Dither; }
int32_t Lowest(int i) { return IsDither(i) ? 0 : Info(kHostParameters[i].word).minimum; }
int32_t Highest(int i) { return IsDither(i) ? 1 : Info(kHostParameters[i].word).maximum; }
// Trim's plain value falls as its slider position rises.
bool Descending(int i) { return PlainValue(i, Lowest(i)) > PlainValue(i, Highest(i)); }
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The sizes must match, so a mere beginning of a unit does not count. The casts keep negative
// chars away from tolower, which is undefined for them.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k]))) return false;
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// A number with an optional unit after it: "1000 Hz", "-3 dB", "1.5"; for
// frequencies also in kilohertz ("2k", "1.5 kHz") and in the editor's
// spelling with any digits ("1k25").
std::optional<double> NumberOfText(std::string_view text, ValueUnit unit) {
  // strtod needs a terminated string, which a view does not promise; end and rest point into this
  // copy.
  const std::string copy(text);
  char* end = nullptr;
  double x = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str()) return std::nullopt;
  // Digits after the k count as decimals only when the number before it has no point: "1k25" gives
  // 1 + 0.2 + 0.05, so 1250, whereas "1.5k2" keeps its 2 as a leftover and is refused below.
  const bool whole = std::string_view(copy.c_str(), end).find('.') == std::string_view::npos;
  std::string_view rest = Trimmed(end);
  if (unit == Hertz && !rest.empty() && (rest.front() == 'k' || rest.front() == 'K')) {
    rest.remove_prefix(1);
    double fraction = 0.0, scale = 0.1;
    for (; whole && !rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front())); scale /= 10.0) {
      fraction += (rest.front() - '0') * scale;
      rest.remove_prefix(1);
    }
    x = (x + fraction) * 1000.0;
    rest = Trimmed(rest);
  }
  // What is left must be the parameter's whole unit; a parameter without a unit accepts nothing
  // after the number.
  if (!rest.empty() && !SameLetters(rest, UnitText(unit))) return std::nullopt;
  return x;
}

}  // namespace

int HostParameterOfWord(int p) {
  for (int i = 0; i < kHostParameterCount; ++i)
    if (kHostParameters[i].word == p) return i;
  return -1;
}

const char* Symbol(int i) { return IsDither(i) ? "dither" : Info(kHostParameters[i].word).name; }

// Taken by step rather than by value, so that trim's minimum is the plain value of its highest
// slider position.
double PlainMinimum(int i) { return PlainValue(i, ValueAtStep(i, 0)); }
double PlainMaximum(int i) { return PlainValue(i, ValueAtStep(i, StepCount(i))); }
double PlainDefault(int i) { return PlainValue(i, DefaultValue(i)); }
int32_t StepCount(int i) { return Highest(i) - Lowest(i); }
// Where a new assignment starts at the usual rates: the factory presets
// and the closed host's start agree with it.
int32_t DefaultValue(int i) { return IsDither(i) ? 0 : StartWord(kHostParameters[i].word, kUsualSampleRate); }

double PlainValue(int i, int32_t v) {
  if (IsDither(i)) return Clamp(v, 0, 1);
  return PlainValueOfWord(kHostParameters[i].word, v);
}

std::optional<int32_t> ValueOfPlain(int i, double x) {
  if (!IsDither(i)) return WordOfPlainValue(kHostParameters[i].word, x);
  if (!std::isfinite(x)) return std::nullopt;
  return x > 0.0 ? 1 : 0;
}

// With a range of 0..10, step 3 is value 3, or value 7 where the plain value falls; StepOfValue
// mirrors this and turns 7 back into 3.
int32_t ValueAtStep(int i, int32_t step) {
  step = Clamp(step, 0, StepCount(i));
  return Descending(i) ? Highest(i) - step : Lowest(i) + step;
}

int32_t StepOfValue(int i, int32_t v) {
  v = Clamp(v, Lowest(i), Highest(i));
  return Descending(i) ? Highest(i) - v : v - Lowest(i);
}

std::string ValueAsText(int i, int32_t v) {
  if (IsDither(i)) return Clamp(v, 0, 1) != 0 ? "on" : "off";
  return ValueToText(kHostParameters[i].word, v);
}

// Exact texts win over numbers. A word's text that has no exact match is compared with every
// value's text regardless of case, and what still fails is read as a number. Dither takes numbers
// too: "1" turns it on, "0" off.
std::optional<int32_t> ValueOfText(int i, std::string_view text) {
  text = Trimmed(text);
  const HostParameter& row = kHostParameters[i];
  if (IsDither(i)) {
    if (SameLetters(text, "on")) return 1;
    if (SameLetters(text, "off")) return 0;
  } else if (const std::optional<int32_t> exact = TextToValue(row.word, std::string(text))) {
    return exact;
  } else {
    // Enumerations in another case ("lr", "Peak").
    for (int32_t v = Lowest(i); v <= Highest(i); ++v)
      if (SameLetters(text, ValueAsText(i, v))) return v;
  }
  const std::optional<double> number = NumberOfText(text, row.unit);
  return number ? ValueOfPlain(i, *number) : std::nullopt;
}

// NumberOfText compares typed units with these same strings, so a new spelling here also changes
// which texts are accepted.
const char* UnitText(ValueUnit unit) {
  switch (unit) {
    case Decibels: return "dB";
    case Hertz: return "Hz";
    case Octaves: return "oct";
    case DecibelsPerOctave: return "dB/oct";
    case None: break;
  }
  return "";
}

}  // namespace kv
