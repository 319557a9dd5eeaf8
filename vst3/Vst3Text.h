// Texts to VST3's 16-bit strings: every text the plug-in gives is ASCII.
#pragma once

#include <travesty/base.h>

#include <cstddef>
#include <cstdint>

namespace kv {

inline void CopyText(v3_str_128 out, const char* text) {
  size_t n = 0;
  for (; text[n] != 0 && n < 127; ++n) out[n] = static_cast<int16_t>(static_cast<unsigned char>(text[n]));
  out[n] = 0;
}

}  // namespace kv
