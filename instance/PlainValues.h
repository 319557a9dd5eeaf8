// Parameter words and the physical numbers their texts name.
//
// A host sees a word as the number its text names: Hz, dB, octaves, dB per
// octave for slopes, trim in dB; enumerations carry their index and switches
// (bypass among them) 0 or 1. A host may send any number, so a plain value is
// mapped to the nearest value the word can hold (the lower one of two equally
// near), and the designs run on exactly the table values the module runs on.
// Numbers beyond a word's range take its end; switches are on above zero, as
// LV2's toggles are; NaN and infinities name no value and are ignored.
#pragma once

#include <cstdint>
#include <optional>

namespace kv {

// The plain value of word p holding v.
double PlainValueOfWord(int p, int32_t v);

// The value of word p nearest to the plain value x.
std::optional<int32_t> WordOfPlainValue(int p, double x);

}  // namespace kv
