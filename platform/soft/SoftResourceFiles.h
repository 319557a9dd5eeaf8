// Decoding of the module's embedded resource files: 24-bit BMP files and
// one-image monochrome CUR files, as the resource compiler takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/soft/SoftBitmap.h"

namespace kv::platform {

struct SoftCursorImage {
  int width = 0, height = 0;
  Point hotSpot;
  // One byte per pixel, top row first: AND 1 + XOR 0 transparent,
  // AND 0 + XOR 0 black, AND 0 + XOR 1 white, AND 1 + XOR 1 inverted.
  std::vector<uint8_t> andMask, xorMask;
};

bool DecodeBmpFile(const uint8_t* bytes, size_t size, SoftBitmap& bitmap);
bool DecodeCurFile(const uint8_t* bytes, size_t size, SoftCursorImage& cursor);

}  // namespace kv::platform
