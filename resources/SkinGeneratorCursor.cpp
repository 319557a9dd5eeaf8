// The drag cursor: a vertical double-headed arrow with a plus by the upper
// head and a minus by the lower one, black with a white outline, its hot
// spot in the middle of the shaft at (15, 15).
#include "resources/SkinGenerator.h"
#include "resources/SkinResources.h"

namespace kv::skin {

CursorMasks DrawPlusMinusCursor() {
  constexpr int n = resources::kCursorSize;
  constexpr int cx = resources::kCursorHotSpotX;
  bool fill[n][n] = {};
  auto set = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < n && y < n) fill[y][x] = true;
  };
  for (int y = 8; y <= 22; ++y) set(cx, y);  // the shaft
  for (int r = 0; r <= 5; ++r) {             // the heads, 11 pixels at their widest
    for (int dx = -r; dx <= r; ++dx) {
      set(cx + dx, 3 + r);
      set(cx + dx, 27 - r);
    }
  }
  for (int d = -2; d <= 2; ++d) {
    set(24 + d, 5);  // plus
    set(24, 5 + d);
    set(24 + d, 25);  // minus
  }
  CursorMasks masks;
  masks.size = n;
  masks.andMask.assign(n * n, 1);
  masks.xorMask.assign(n * n, 0);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      bool edge = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (y + dy >= 0 && y + dy < n && x + dx >= 0 && x + dx < n && fill[y + dy][x + dx])
            edge = true;
      if (fill[y][x]) masks.andMask[y * n + x] = 0;  // black
      else if (edge) masks.andMask[y * n + x] = 0, masks.xorMask[y * n + x] = 1;  // white
    }
  }
  return masks;
}

}  // namespace kv::skin
