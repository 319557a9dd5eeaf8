// Port values and parameter words.
//
// A word's port carries the word's plain value (instance/PlainValues.h), but
// bypass, which is the host's `enabled` port: 1 when the word is 0.
#pragma once

#include <cstdint>
#include <optional>

namespace kv {

double PortValueOfWord(int p, int32_t v);

// The value of word p nearest to the port value x; none for NaN and infinities.
std::optional<int32_t> WordOfPortValue(int p, float x);

}  // namespace kv
