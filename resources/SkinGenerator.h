// The skin generator's drawings: every bitmap resource of the module and the
// drag cursor, drawn from code at their exact sizes.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/SkinGeneratorCanvas.h"

namespace kv::skin {

// The editor's face, 642 x 370.
Canvas DrawMainSkin();
// The graph grid for ranges 0 (+-6 dB), 1 (+-12 dB) and 2 (+-24 dB), 537 x 150.
Canvas DrawGraphBackground(int range);
// A state bitmap by resource name (all but the face and the backgrounds).
Canvas DrawStateBitmap(const char* name);

// A monochrome cursor: one byte per pixel, top row first.
struct CursorMasks {
  int size = 0;
  std::vector<uint8_t> andMask, xorMask;  // see SoftCursorImage for the meaning
};
CursorMasks DrawPlusMinusCursor();

}  // namespace kv::skin
