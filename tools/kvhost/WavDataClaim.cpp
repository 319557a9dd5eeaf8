/*
 * Walks the chunks after the 12-byte RIFF header, remembers the block size from the format chunk
 * and divides the data chunk's declared size by it, without reading the audio itself. The walk
 * ends at the first data chunk, so a format chunk that comes later yields nothing.
 */
#include "tools/kvhost/WavDataClaim.h"

#include <sys/types.h>

#include <cstdio>
#include <cstring>

namespace kvhost {
namespace {

// The top byte is widened first, since shifting it by 24 as an int could reach the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

}  // namespace

std::optional<int64_t> WavDataClaim(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  uint8_t riff[12];
  uint32_t blockAlign = 0;
  std::optional<int64_t> frames;
  if (std::fread(riff, 1, 12, f) == 12 && std::memcmp(riff, "RIFF", 4) == 0 && std::memcmp(riff + 8, "WAVE", 4) == 0) {
    uint8_t header[8];
    while (!frames && std::fread(header, 1, 8, f) == 8) {
      const uint32_t size = Le32(header + 4);
      // A size of 176400 with 4-byte blocks gives 44100 frames; a partial last block is dropped.
      if (std::memcmp(header, "data", 4) == 0) {
        // 0xFFFFFFFF marks a stream written before its length was known.
        if (blockAlign != 0 && size != 0xFFFFFFFF) frames = size / blockAlign;
        break;
      }
      uint8_t format[16];
      if (std::memcmp(header, "fmt ", 4) == 0 && size >= 16 && std::fread(format, 1, 16, f) == 16) {
        blockAlign = format[12] | format[13] << 8;
        // Chunks are padded to an even length: after the 16 bytes read, a size of 17 skips 2 more,
        // as does 18.
        if (fseeko(f, static_cast<off_t>(size - 16 + (size & 1)), SEEK_CUR) != 0) break;
      } else if (fseeko(f, static_cast<off_t>(size) + (size & 1), SEEK_CUR) != 0) {
        break;
      }
    }
  }
  std::fclose(f);
  return frames;
}

}  // namespace kvhost
