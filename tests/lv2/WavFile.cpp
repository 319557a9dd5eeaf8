/*
 * Writes and reads stereo WAV files, holding each one whole in memory as a string of bytes. Both
 * writers build the sample data and hand it to Write, which puts the 44-byte header in front.
 * ReadStereoWav walks the chunks and fills pcm24 or floats, depending on the format found.
 */
#include "tests/lv2/WavFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kv::test {
namespace {

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v);
  s += static_cast<char>(v >> 8);
}
uint32_t Get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  // Goes from the highest byte down; the cast keeps bytes of 0x80 and above from being
  // sign-extended into the result.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
  return v;
}
uint16_t Get16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

bool Write(const std::string& path, uint32_t rate, uint16_t format, uint16_t bits, const std::string& data) {
  std::string f = "RIFF";
  // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header, then
  // the samples.
  Put32(f, static_cast<uint32_t>(36 + data.size()));
  f += "WAVEfmt ";
  Put32(f, 16);
  Put16(f, format);
  Put16(f, 2);
  Put32(f, rate);
  Put32(f, rate * 2 * bits / 8);
  Put16(f, static_cast<uint16_t>(2 * bits / 8));
  Put16(f, bits);
  f += "data";
  Put32(f, static_cast<uint32_t>(data.size()));
  f += data;
  std::ofstream out(path, std::ios::binary);
  out << f;
  return static_cast<bool>(out);
}

}  // namespace

bool WritePcm24(const std::string& path, uint32_t rate, const std::vector<int32_t>& samples) {
  std::string data;
  // Keeps the low three bytes, lowest first, so samples must fit in 24 bits; -1 becomes FF FF FF.
  for (int32_t s : samples)
    for (int i = 0; i < 3; ++i) data += static_cast<char>(static_cast<uint32_t>(s) >> (8 * i));
  return Write(path, rate, 1, 24, data);
}

bool WriteFloat(const std::string& path, uint32_t rate, const std::vector<float>& samples) {
  std::string data(samples.size() * 4, '\0');
  std::memcpy(data.data(), samples.data(), data.size());
  return Write(path, rate, 3, 32, data);
}

bool ReadStereoWav(const std::string& path, StereoWav& wav) {
  std::ifstream in(path, std::ios::binary);
  const std::string f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (f.size() < 12 || f.compare(0, 4, "RIFF") != 0 || f.compare(8, 4, "WAVE") != 0) return false;
  uint16_t format = 0, channels = 0, bits = 0;
  for (size_t at = 12; at + 8 <= f.size();) {
    const std::string id = f.substr(at, 4);
    const size_t size = Get32(f, at + 4), body = at + 8;
    if (body + size > f.size()) return false;
    if (id == "fmt ") {
      format = Get16(f, body);
      channels = Get16(f, body + 2);
      wav.sampleRate = Get32(f, body + 4);
      bits = Get16(f, body + 14);
      // WAVE_FORMAT_EXTENSIBLE names the format in its sub-format GUID.
      if (format == 0xFFFE && size >= 26) format = Get16(f, body + 24);
    } else if (id == "data") {
      // channels is still 0 if data comes before fmt, so that order is refused here too.
      if (channels != 2) return false;
      if (format == 1 && bits == 24) {
        for (size_t i = body; i + 3 <= body + size; i += 3) {
          const uint32_t u = static_cast<uint8_t>(f[i]) | static_cast<uint8_t>(f[i + 1]) << 8 |
                             static_cast<uint32_t>(static_cast<uint8_t>(f[i + 2])) << 16;
          // Shifting up and back copies bit 23 into the top byte: 0xFFFFFF becomes -1 and 0x800000
          // becomes -8388608.
          wav.pcm24.push_back(static_cast<int32_t>(u << 8) >> 8);
        }
        return true;
      }
      if (format == 3 && bits == 32) {
        wav.floats.resize(size / 4);
        std::memcpy(wav.floats.data(), f.data() + body, wav.floats.size() * 4);
        return true;
      }
      return false;
    }
    // Chunks start at even offsets, so an odd size is followed by a pad byte: a 5-byte body takes
    // up 6.
    at = body + size + (size & 1);
  }
  return false;
}

}  // namespace kv::test
