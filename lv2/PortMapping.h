// Port values and parameter words.
//
// A word's port carries the physical number its text names: Hz, dB, octaves,
// dB per octave for slopes, trim in dB; enumerations carry their index and
// switches 0 or 1. A host may send any number, so a port value is mapped to
// the nearest value the word can hold (the lower one of two equally near),
// and the designs run on exactly the table values the module runs on.
// Numbers beyond a word's range take its end; NaN and infinities name no
// value and are ignored.
#pragma once

#include <cstdint>
#include <optional>

namespace kv {

// The port value of word p holding v. Bypass is the `enabled` port: 1 when
// the word is 0.
double PortValueOfWord(int p, int32_t v);

// The value of word p nearest to the port value x.
std::optional<int32_t> WordOfPortValue(int p, float x);

}  // namespace kv
