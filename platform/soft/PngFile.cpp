/*
 * Writes soft bitmaps to PNG files and reads them back through libpng, handing pixels over as
 * packed 8-bit RGB in both directions.
 */
#include "platform/soft/PngFile.h"

#include <png.h>

#include <cstring>

namespace kv::platform {

// libpng's simplified interface: no long jumps across C++ objects.
bool WritePng(const SoftBitmap& bitmap, const char* path) {
  if (bitmap.width <= 0 || bitmap.height <= 0) return false;
  png_image image;
  // libpng expects the structure cleared and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(bitmap.width);
  image.height = static_cast<png_uint_32>(bitmap.height);
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 means rows without padding, which is how rgb is laid out.
  const int ok = png_image_write_to_file(&image, path, 0, bitmap.rgb.data(), 0, nullptr);
  png_image_free(&image);
  return ok != 0;
}

bool ReadPng(const char* path, SoftBitmap& bitmap) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path) == 0) return false;
  // Set after the header is read, because that step fills in the file's own format; this asks for
  // conversion to RGB.
  image.format = PNG_FORMAT_RGB;
  // Decoded into a separate bitmap, so the caller's stays as it was when decoding fails.
  SoftBitmap read(static_cast<int>(image.width), static_cast<int>(image.height));
  const int ok = png_image_finish_read(&image, nullptr, read.rgb.data(), 0, nullptr);
  png_image_free(&image);
  if (ok == 0) return false;
  bitmap = std::move(read);
  return true;
}

}  // namespace kv::platform
