// Little-endian 32-bit words at byte offsets of a chunk; the caller makes
// sure the four bytes lie inside the span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kv {

inline int32_t WordAt(std::span<const uint8_t> bytes, size_t offset) {
  const uint32_t u = static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
                     static_cast<uint32_t>(bytes[offset + 2]) << 16 |
                     static_cast<uint32_t>(bytes[offset + 3]) << 24;
  return static_cast<int32_t>(u);
}

inline void PutWord(std::span<uint8_t> bytes, size_t offset, int32_t value) {
  const uint32_t u = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(u >> (8 * i));
}

}  // namespace kv
