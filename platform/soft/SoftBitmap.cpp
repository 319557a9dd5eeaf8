/*
 * Holds the pixel work of the soft desktop: single pixels, blending, rectangles, block copies and
 * lines on a packed RGB array. Drawing is clipped to the surface, either pixel by pixel through
 * Contains or by narrowing the ranges beforehand.
 */
#include "platform/soft/SoftBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kv::platform {

SoftBitmap::SoftBitmap(int w, int h, Color fill) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  // Tested before anything is allocated; a size that does not fit leaves the bitmap without
  // pixels.
  if (!FitsSoftSurface(w, h)) return;
  width = w;
  height = h;
  rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  FillRect({0, 0, width, height}, fill);
}

Color SoftBitmap::Pixel(int x, int y) const {
  if (!Contains(x, y)) return 0;
  // Rows follow one another from the top without padding, three bytes a pixel with red first.
  const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  return Rgb(p[0], p[1], p[2]);
}

void SoftBitmap::SetPixel(int x, int y, Color color) {
  if (!Contains(x, y)) return;
  uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  p[0] = static_cast<uint8_t>(RedOf(color));
  p[1] = static_cast<uint8_t>(GreenOf(color));
  p[2] = static_cast<uint8_t>(BlueOf(color));
}

void SoftBitmap::BlendPixel(int x, int y, Color color, int coverage) {
  if (!Contains(x, y) || coverage <= 0) return;
  if (coverage >= 255) return SetPixel(x, y, color);
  uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  const int source[3] = {RedOf(color), GreenOf(color), BlueOf(color)};
  // Adding 127 rounds to the nearest value: 100 blended with 200 at coverage 64 gives 32027 / 255,
  // so 125.
  for (int i = 0; i < 3; ++i)
    p[i] = static_cast<uint8_t>((p[i] * (255 - coverage) + source[i] * coverage + 127) / 255);
}

void SoftBitmap::FillRect(const Rect& rect, Color color) {
  const int left = std::max(rect.left, 0), right = std::min(rect.right, width);
  const int top = std::max(rect.top, 0), bottom = std::min(rect.bottom, height);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) SetPixel(x, y, color);
}

// Offsets count from the block's own corner. With x = -5, width 20 and a target 10 wide, firstCol
// is 5 and endCol 15, so ten columns land on 0 to 9.
void BlitBits(SoftBitmap& target, int x, int y, int width, int height, const SoftBitmap* source,
              int sourceX, int sourceY, RasterOp op) {
  if (op != RasterOp::Blackness && source == nullptr) return;
  // The columns and rows that lie inside both surfaces, in 64 bits so that
  // no coordinate can overflow; then whole rows at a time.
  int64_t firstCol = std::max<int64_t>(0, -int64_t{x}), endCol = std::min<int64_t>(width, int64_t{target.width} - x);
  int64_t firstRow = std::max<int64_t>(0, -int64_t{y}), endRow = std::min<int64_t>(height, int64_t{target.height} - y);
  // Blackness reads no source, which may then be null, so only the target limits it.
  if (op != RasterOp::Blackness) {
    firstCol = std::max<int64_t>(firstCol, -int64_t{sourceX});
    endCol = std::min<int64_t>(endCol, int64_t{source->width} - sourceX);
    firstRow = std::max<int64_t>(firstRow, -int64_t{sourceY});
    endRow = std::min<int64_t>(endRow, int64_t{source->height} - sourceY);
  }
  // Without this, a negative column count would turn into a huge rowBytes. An empty row range
  // needs no test, as the loop simply does not run.
  if (firstCol >= endCol) return;
  const auto rowBytes = static_cast<size_t>(endCol - firstCol) * 3;
  for (int64_t row = firstRow; row < endRow; ++row) {
    uint8_t* to = &target.rgb[static_cast<size_t>(((y + row) * target.width + x + firstCol) * 3)];
    if (op == RasterOp::Blackness) {
      std::memset(to, 0, rowBytes);
      continue;
    }
    const uint8_t* from = &source->rgb[static_cast<size_t>(((sourceY + row) * source->width + sourceX + firstCol) * 3)];
    if (op == RasterOp::SourceCopy) {
      std::memmove(to, from, rowBytes);
    } else {
      for (size_t i = 0; i < rowBytes; ++i) to[i] = static_cast<uint8_t>(to[i] | from[i]);
    }
  }
}

void DrawLineBits(SoftBitmap& target, Point from, Point to, Color color) {
  // Bresenham, stepping along the major axis; the last point is left out.
  const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  int x = from.x, y = from.y;
  while (x != to.x || y != to.y) {
    target.SetPixel(x, y, color);
    // Both tests use this one value, so a step can move diagonally. From (0,0) to (3,1), the
    // pixels set are (0,0), (1,0) and (2,1). Equal end points draw nothing.
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y += sy;
    }
  }
}

}  // namespace kv::platform
