// kv_make_wav OUT KIND FRAMES [DBFS] [--claim N]: input files for kvhost's
// file tests, stereo at 48 kHz.
//   KIND       pcm16, pcm24, float or double
//   DBFS       a 997 Hz sine at this peak level, its samples whole 24-bit
//              values, so the pcm24 and float files of one level hold the
//              same signal exactly; without it, silence, left sparse so a
//              long file costs neither time nor disk
//   --claim N  the data chunk then says it holds N frames
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: kv_make_wav OUT pcm16|pcm24|float|double FRAMES [DBFS] [--claim N]\n");
  return 2;
}

void PutLe32(std::FILE* f, long offset, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  std::fseek(f, offset, SEEK_SET);
  std::fwrite(bytes, 1, 4, f);
}

// Rewrites the RIFF and data chunk sizes for `frames`, and with `extend`
// makes the file that long (a hole the file system keeps sparse).
bool Claim(const std::string& path, long long frames, int blockAlign, bool extend) {
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  if (f == nullptr) return false;
  uint8_t header[8];
  long offset = 12;
  bool found = false;
  while (std::fseek(f, offset, SEEK_SET) == 0 && std::fread(header, 1, 8, f) == 8) {
    const uint32_t size = header[4] | header[5] << 8 | header[6] << 16 | static_cast<uint32_t>(header[7]) << 24;
    if (std::memcmp(header, "data", 4) == 0) {
      found = true;
      break;
    }
    offset += 8 + static_cast<long>(size + (size & 1));
  }
  const long long dataBytes = frames * blockAlign;
  if (found) {
    PutLe32(f, offset + 4, static_cast<uint32_t>(dataBytes));
    PutLe32(f, 4, static_cast<uint32_t>(offset + 8 + dataBytes - 8));
  }
  const bool ok = std::fclose(f) == 0 && found;
  return ok && (!extend || truncate(path.c_str(), offset + 8 + dataBytes) == 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string path = argv[1], kind = argv[2];
  const long long frames = std::atoll(argv[3]);
  bool sine = false;
  double dbfs = 0;
  long long claim = -1;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "--claim") == 0 && i + 1 < argc) {
      claim = std::atoll(argv[++i]);
    } else {
      sine = true;
      dbfs = std::atof(argv[i]);
    }
  }
  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = 2;
  int bytesPerSample = 0;
  if (kind == "pcm16") info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, bytesPerSample = 2;
  if (kind == "pcm24") info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24, bytesPerSample = 3;
  if (kind == "float") info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT, bytesPerSample = 4;
  if (kind == "double") info.format = SF_FORMAT_WAV | SF_FORMAT_DOUBLE, bytesPerSample = 8;
  if (bytesPerSample == 0 || frames < 0) return Usage();
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    std::fprintf(stderr, "kv_make_wav: %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return 1;
  }
  if (sine) {
    const double amplitude = std::pow(10.0, dbfs / 20.0) * 8388607.0;
    std::vector<int> words;
    std::vector<double> fractions;
    for (long long n = 0; n < 2 * frames; ++n) {
      const double phase = 2 * 3.14159265358979 * 997.0 * static_cast<double>(n / 2) / 48000.0 + (n % 2);
      const double sample = std::round(amplitude * std::sin(phase));
      words.push_back(static_cast<int>(sample) * 256);
      fractions.push_back(sample / 8388608.0);
    }
    if (bytesPerSample <= 3) {
      sf_writef_int(file, words.data(), frames);
    } else {
      sf_writef_double(file, fractions.data(), frames);  // exact in float and double alike
    }
  }
  sf_close(file);
  const int blockAlign = 2 * bytesPerSample;
  if (!sine && !Claim(path, frames, blockAlign, true)) return 1;
  if (claim >= 0 && !Claim(path, claim, blockAlign, false)) return 1;
  return 0;
}
