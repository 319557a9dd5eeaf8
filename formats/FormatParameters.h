// The parameters a VST3 or CLAP host sees: one for each word that has an
// LV2 port, in the port table's order, named, ranged and valued as that port
// (Hz, dB, octaves, dB per octave, channel modes 0..5), so that automation
// written in one format reads the same in another. Bypass is the format's
// bypass switch instead of LV2's inverted `enabled`: 1 when bypassed, as the
// word holds it. A parameter's id is its word's number, which the settings
// chunk and the preset files know it by too.
//
// Values between two a word can hold take the nearer one; texts are the
// editor's ("1k0", "-3.00", "LR") both ways.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kv {

struct FormatParameter {
  int word;
  const char* name;  // the LV2 port's name ("B4 gain")
  double minimum, maximum, defaultValue;
  int32_t steps;  // the word's values less one: each step is one value
  bool stepped;   // switches and enumerations: whole numbers only
  bool bypass;
};

int FormatParameterCount();
const FormatParameter& FormatParameterAt(int index);
// The parameter of word p, or nullptr for words without a port.
const FormatParameter* FormatParameterOfWord(int p);

double ValueOfWord(int p, int32_t v);
// Nothing for NaN and infinities, which name no value.
std::optional<int32_t> WordOfValue(int p, double x);

// The editor's text of the value nearest to x; false when `out` is too small.
bool TextOfValue(int p, double x, char* out, size_t size);
std::optional<double> ValueOfText(int p, const char* text);

}  // namespace kv
