/*
 * Loads 24-bit BMP pixels into a bitmap, counts the pixels in which two bitmaps differ while
 * skipping the editor's text rectangles, and paints a picture of the result. The counting and the
 * painting ask the same rectangle test, so the pixels left out of the counts are the ones tinted
 * in the picture. DifferenceImage walks b's size and reads a at the same coordinates, so the sizes
 * must have been found equal before it is called.
 */
#include "tests/tools/EditorImageCompare.h"

#include <cstdio>

#include "params/ParamBlock.h"

namespace kv {

using platform::Color;
using platform::SoftBitmap;

namespace {

// Little-endian, so the loop starts at the last byte: 36 00 00 00 gives 54. The caller makes sure
// that b reaches to at + bytes.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
  return v;
}

constexpr size_t kBmpHeaderBytes = 54;  // file header and the smallest info header
// Keeps a row within 49152 bytes and all rows within about 805 million, so the size arithmetic
// below fits even a 32-bit size_t.
constexpr int kLargestSide = 16384;

bool ReadAll(const char* path, std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  uint8_t block[65536];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + n);
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and has
  // to be asked before the file is closed.
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

}  // namespace

bool ReadBmp24(const char* path, SoftBitmap& out, std::string& error) {
  std::vector<uint8_t> b;
  if (!ReadAll(path, b)) {
    error = std::string(path) + ": cannot read the file";
    return false;
  }
  // The length is tested first, because the header reads here and below index b without a check of
  // their own.
  if (b.size() < kBmpHeaderBytes || b[0] != 'B' || b[1] != 'M' || Le(b, 14, 4) < 40) {
    error = std::string(path) + ": not a BMP file";
    return false;
  }
  const uint32_t offset = Le(b, 10, 4);
  const int width = static_cast<int32_t>(Le(b, 18, 4));
  const int signedHeight = static_cast<int32_t>(Le(b, 22, 4));
  const bool topDown = signedHeight < 0;
  const int height = topDown ? -signedHeight : signedHeight;
  if (Le(b, 26, 2) != 1 || Le(b, 28, 2) != 24 || Le(b, 30, 4) != 0) {
    error = std::string(path) + ": not an uncompressed 24-bit BMP";
    return false;
  }
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
    error = std::string(path) + ": the BMP has no usable size";
    return false;
  }
  // Rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and takes 12.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  // The offset is compared with the file size before the subtraction, which is unsigned and would
  // wrap to a huge number for an offset past the end.
  if (offset < kBmpHeaderBytes || offset > b.size() || b.size() - offset < stride * static_cast<size_t>(height)) {
    error = std::string(path) + ": the BMP ends inside its pixels";
    return false;
  }
  SoftBitmap image(width, height);
  for (int y = 0; y < height; ++y) {
    // A bottom-up file stores the lowest row first: with height 2, y = 0 reads stored row 1.
    const size_t row = offset + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const size_t at = row + 3 * static_cast<size_t>(x);
      // The file holds blue, green, red, hence the reversed indices.
      image.SetPixel(x, y, platform::Rgb(b[at + 2], b[at + 1], b[at]));
    }
  }
  // Assigned only here, so a refused file leaves the caller's bitmap as it was.
  out = std::move(image);
  return true;
}

const std::vector<LayoutRect>& EditorTextRects() {
  static const std::vector<LayoutRect> rects = [] {
    std::vector<LayoutRect> r;
    // Needs a value field for each number from b1Freq to b7Slope, since the result is dereferenced
    // directly.
    for (int p = b1Freq; p <= b7Slope; ++p) r.push_back(*ValueFieldOf(p));
    r.push_back(*ValueFieldOf(monitor));
    r.push_back(TrimValueRect());
    r.push_back(LayoutOf(Control::TrackLinkField));
    return r;
  }();
  return rects;
}

bool InEditorText(int x, int y) {
  for (const LayoutRect& r : EditorTextRects())
    if (r.Contains(x, y)) return true;
  return false;
}

ImageDifference CompareOutsideText(const SoftBitmap& a, const SoftBitmap& b, int firstKept) {
  ImageDifference d;
  d.sameSize = a.width == b.width && a.height == b.height;
  // The counts stay 0 here, so callers must look at sameSize before they take differing == 0 for a
  // match.
  if (!d.sameSize) return d;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (InEditorText(x, y)) continue;
      ++d.compared;
      if (a.Pixel(x, y) == b.Pixel(x, y)) continue;
      ++d.differing;
      // firstKept limits this list only; differing goes on counting.
      if (static_cast<int>(d.first.size()) < firstKept) d.first.push_back({x, y});
    }
  }
  return d;
}

SoftBitmap DifferenceImage(const SoftBitmap& a, const SoftBitmap& b) {
  SoftBitmap out(b.width, b.height);
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      const Color c = b.Pixel(x, y);
      // A third of the average brightness: white gives 765 / 9 = 85, or a blue of 145 inside a
      // text rectangle, so magenta stands out.
      const int grey = (platform::RedOf(c) + platform::GreenOf(c) + platform::BlueOf(c)) / 9;
      if (InEditorText(x, y))
        out.SetPixel(x, y, platform::Rgb(grey / 2, grey / 2, 60 + grey));
      else if (a.Pixel(x, y) != c)
        out.SetPixel(x, y, platform::Rgb(255, 0, 255));
      else
        out.SetPixel(x, y, platform::Rgb(grey, grey, grey));
    }
  }
  return out;
}

}  // namespace kv
