// kv_editor_image_compare CAPTURE.bmp SOFT.png: the editor captured under
// Wine against the soft backend's picture of the same settings, outside the
// text rectangles. On a difference it writes CAPTURE-difference.png beside
// the capture and exits 1; unreadable input exits 2.
#include <cstdio>
#include <string>

#include "platform/soft/PngFile.h"
#include "tests/tools/EditorImageCompare.h"

namespace {

// A dot counts as the start of an extension only behind the last slash: out/a.bmp becomes
// out/a-difference.png, while in out.d/a the dot belongs to the directory and the name becomes
// out.d/a-difference.png.
std::string DifferencePath(const std::string& capture) {
  const size_t slash = capture.rfind('/');
  const size_t dot = capture.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? capture.substr(0, dot) : capture) + "-difference.png";
}

std::string Hex(kv::platform::Color c) {
  // Room for the hash sign, six hex digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", kv::platform::RedOf(c), kv::platform::GreenOf(c),
                kv::platform::BlueOf(c));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kv_editor_image_compare CAPTURE.bmp SOFT.png\n");
    return 2;
  }
  kv::platform::SoftBitmap capture, soft;
  std::string error;
  if (!kv::ReadBmp24(argv[1], capture, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (!kv::platform::ReadPng(argv[2], soft)) {
    std::fprintf(stderr, "%s: cannot read the PNG\n", argv[2]);
    return 2;
  }
  const kv::ImageDifference d = kv::CompareOutsideText(capture, soft);
  // Has to come before the test of differing, which is also 0 for images of different sizes. Past
  // this point both images have one size, as DifferenceImage and the pixel reads below require.
  if (!d.sameSize) {
    std::printf("%s is %d x %d, %s is %d x %d\n", argv[1], capture.width, capture.height, argv[2], soft.width,
                soft.height);
    return 1;
  }
  if (d.differing == 0) {
    std::printf("%s matches %s: %d pixels outside the text rectangles\n", argv[1], argv[2], d.compared);
    return 0;
  }
  std::printf("%s differs from %s in %d of %d pixels outside the text rectangles; first:\n", argv[1], argv[2],
              d.differing, d.compared);
  // At most ten lines, the default of firstKept, though the counts above cover the whole image.
  for (const kv::platform::Point& p : d.first)
    std::printf("  (%d, %d) capture %s soft %s\n", p.x, p.y, Hex(capture.Pixel(p.x, p.y)).c_str(),
                Hex(soft.Pixel(p.x, p.y)).c_str());
  const std::string path = DifferencePath(argv[1]);
  // A picture that cannot be written changes only the message; the exit code stays 1, because the
  // images differ either way.
  if (kv::platform::WritePng(kv::DifferenceImage(capture, soft), path.c_str()))
    std::printf("difference image: %s\n", path.c_str());
  else
    std::printf("cannot write the difference image %s\n", path.c_str());
  return 1;
}
