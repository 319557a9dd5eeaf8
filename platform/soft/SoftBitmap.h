// A 24-bit pixel surface and the raster operations of the soft window system.
//
// Pixels are stored top row first as R, G, B bytes; colours come and go as
// 0x00BBGGRR values. Every operation clips to the surface, so callers may
// pass any coordinates.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace kv::platform {

// The largest surface the soft window system makes. A larger request gets
// an empty surface (a window or bitmap of it is refused), so no size can
// overflow the pixel count or ask for memory beyond reason.
constexpr int kLargestSoftSide = 16384;
constexpr int64_t kLargestSoftPixels = int64_t{1} << 24;
constexpr bool FitsSoftSurface(int width, int height) {
  return width >= 0 && height >= 0 && width <= kLargestSoftSide && height <= kLargestSoftSide &&
         int64_t{width} * height <= kLargestSoftPixels;
}

struct SoftBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  SoftBitmap() = default;
  SoftBitmap(int w, int h, Color fill = 0);  // empty unless FitsSoftSurface(w, h) (negatives count as 0)

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Color Pixel(int x, int y) const;  // 0 outside
  void SetPixel(int x, int y, Color color);
  // Mixes color over the pixel with coverage 0..255.
  void BlendPixel(int x, int y, Color color, int coverage);
  // Right column and bottom row excluded.
  void FillRect(const Rect& rect, Color color);
};

constexpr Color Rgb(int r, int g, int b) {
  return static_cast<Color>(r) | static_cast<Color>(g) << 8 | static_cast<Color>(b) << 16;
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>(c >> 8 & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>(c >> 16 & 0xFF); }

// width x height pixels from source (sourceX, sourceY) to target (x, y);
// only pixels inside both surfaces change. source may be null for Blackness.
void BlitBits(SoftBitmap& target, int x, int y, int width, int height, const SoftBitmap* source,
              int sourceX, int sourceY, RasterOp op);

// The pixels of a one-pixel line from `from` towards `to`, `to` excluded.
void DrawLineBits(SoftBitmap& target, Point from, Point to, Color color);

}  // namespace kv::platform
