// Two renderings of the editor compared pixel for pixel outside the
// rectangles that hold text: a Windows capture draws its texts with the
// system's fonts, the soft backend with FreeType, so only those may differ.
#pragma once

#include <string>
#include <vector>

#include "editor/Layout.h"
#include "platform/soft/SoftBitmap.h"

namespace kv {

// An uncompressed 24-bit BMP, rows bottom-up or top-down; false with
// `error` set for anything else.
bool ReadBmp24(const char* path, platform::SoftBitmap& out, std::string& error);

// Where the editor draws text: the value fields, the trim value and the
// track link field.
const std::vector<LayoutRect>& EditorTextRects();
bool InEditorText(int x, int y);

struct ImageDifference {
  bool sameSize = false;
  int compared = 0;  // pixels outside the text rectangles
  int differing = 0;
  std::vector<platform::Point> first;  // the first differing pixels, row by row
};

ImageDifference CompareOutsideText(const platform::SoftBitmap& a, const platform::SoftBitmap& b,
                                   int firstKept = 10);

// What a reviewer looks at: b dimmed, its text rectangles tinted blue and
// every pixel that differs outside them in magenta. The images have one size.
platform::SoftBitmap DifferenceImage(const platform::SoftBitmap& a, const platform::SoftBitmap& b);

}  // namespace kv
