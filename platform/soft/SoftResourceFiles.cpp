/*
 * Decodes two image formats from memory: uncompressed 24-bit BMP files and the first image of a
 * one-bit CUR file. Each decoder fills a local object and moves it to the caller's only at the
 * end, so a refused file leaves the caller's object unchanged.
 */
#include "platform/soft/SoftResourceFiles.h"

namespace kv::platform {
namespace {

uint32_t U16(const uint8_t* p) { return p[0] | p[1] << 8; }
// The lowest byte comes first. The top byte is cast before its shift so that it cannot run into
// the sign bit of an int.
uint32_t U32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
int32_t S32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

constexpr size_t kInfoHeaderSize = 40;

}  // namespace

bool DecodeBmpFile(const uint8_t* bytes, size_t size, SoftBitmap& bitmap) {
  if (bytes == nullptr || size < 14 + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
    return false;
  const uint8_t* info = bytes + 14;
  const int32_t width = S32(info + 4), rawHeight = S32(info + 8);
  if (U32(info) < kInfoHeaderSize || U16(info + 14) != 24 || U32(info + 16) != 0 || width <= 0 ||
      rawHeight == 0 || width > 16384 || rawHeight > 16384 || rawHeight < -16384)
    return false;
  // The range check above has already refused values below -16384, so the negation cannot
  // overflow.
  const int height = rawHeight < 0 ? -rawHeight : rawHeight;
  // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  const size_t offset = U32(bytes + 10);
  // The offset is tested first so that the subtraction cannot wrap, and dividing avoids a product
  // that might overflow.
  if (offset > size || (size - offset) / stride < static_cast<size_t>(height)) return false;
  SoftBitmap decoded(width, height);
  for (int row = 0; row < height; ++row) {
    const uint8_t* line = bytes + offset + stride * row;
    const int y = rawHeight > 0 ? height - 1 - row : row;  // positive height: bottom row first
    // Each pixel is stored as blue, green, red, hence the reversed indices.
    for (int x = 0; x < width; ++x)
      decoded.SetPixel(x, y, Rgb(line[x * 3 + 2], line[x * 3 + 1], line[x * 3]));
  }
  bitmap = std::move(decoded);
  return true;
}

bool DecodeCurFile(const uint8_t* bytes, size_t size, SoftCursorImage& cursor) {
  if (bytes == nullptr || size < 6 + 16 || U16(bytes) != 0 || U16(bytes + 2) != 2 ||
      U16(bytes + 4) < 1)
    return false;
  const uint8_t* entry = bytes + 6;
  const uint32_t imageSize = U32(entry + 8), imageOffset = U32(entry + 12);
  if (imageOffset > size || size - imageOffset < imageSize || imageSize < kInfoHeaderSize + 8)
    return false;
  const uint8_t* info = bytes + imageOffset;
  const int32_t width = S32(info + 4), doubledHeight = S32(info + 8);
  if (U16(info + 14) != 1 || width <= 0 || width > 256 || doubledHeight <= 0 ||
      doubledHeight > 512)
    return false;
  // The stored height counts both masks: 64 means a cursor 32 rows high.
  const int height = doubledHeight / 2;
  // One bit per pixel, padded to 4 bytes: 32 pixels take 4 bytes, 33 take 8.
  const size_t stride = (static_cast<size_t>(width) + 31) / 32 * 4;
  const size_t maskOffset = U32(info) + 8;  // header, then a two-colour palette
  if (maskOffset + stride * height * 2 > imageSize) return false;
  SoftCursorImage decoded;
  decoded.width = width;
  decoded.height = height;
  decoded.hotSpot = {static_cast<int>(U16(entry + 4)), static_cast<int>(U16(entry + 6))};
  decoded.andMask.resize(static_cast<size_t>(width) * height);
  decoded.xorMask.resize(static_cast<size_t>(width) * height);
  const uint8_t* xorRows = info + maskOffset;
  // The AND rows follow directly after all the XOR rows, with the same stride.
  const uint8_t* andRows = xorRows + stride * height;
  for (int row = 0; row < height; ++row) {
    const int y = height - 1 - row;  // bottom row first
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
      const int bit = 7 - x % 8;
      const size_t at = static_cast<size_t>(y) * width + x;
      decoded.xorMask[at] = xorRows[stride * row + x / 8] >> bit & 1;
      decoded.andMask[at] = andRows[stride * row + x / 8] >> bit & 1;
    }
  }
  cursor = std::move(decoded);
  return true;
}

}  // namespace kv::platform
