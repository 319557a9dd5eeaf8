#include "tools/kvhost/AudioFile.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/kvhost/Failure.h"

namespace kvhost {
namespace {

constexpr int32_t kFullScale = 8388607;

std::string Extension(const std::string& path) {
  auto dot = path.rfind('.');
  auto slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string e = path.substr(dot + 1);
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
  return e;
}

int ContainerOf(const std::string& path) {
  const std::string e = Extension(path);
  if (e == "wav") return SF_FORMAT_WAV;
  if (e == "flac") return SF_FORMAT_FLAC;
  if (e == "aiff" || e == "aif") return SF_FORMAT_AIFF;
  if (e == "w64") return SF_FORMAT_W64;
  if (e == "caf") return SF_FORMAT_CAF;
  Fail(path + ": unknown output type \"." + e + "\" (use .wav, .flac, .aiff, .w64 or .caf)");
}

}  // namespace

StereoAudio ReadStereo(const std::string& path, bool monoToStereo) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    if (access(path.c_str(), F_OK) != 0) Fail(path + ": no such file");
    Fail(path + ": cannot read it as audio: " + sf_strerror(nullptr));
  }
  struct Closer {
    SNDFILE* f;
    ~Closer() { sf_close(f); }
  } closer{file};
  if (info.channels != 2 && !(info.channels == 1 && monoToStereo)) {
    Fail(path + ": " + std::to_string(info.channels) + " channel(s); the equaliser processes stereo only" +
         (info.channels == 1 ? " (add --mono-to-stereo to use the mono signal on both channels)" : ""));
  }
  if (info.samplerate < 8000 || info.samplerate > 768000)
    Fail(path + ": sample rate " + std::to_string(info.samplerate) +
         " Hz is outside the 8000..768000 Hz the equaliser runs at");
  // Float files are scaled to the integer range and clipped, not wrapped.
  sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);

  StereoAudio audio;
  audio.sampleRate = static_cast<uint32_t>(info.samplerate);
  std::vector<int> block(static_cast<size_t>(4096 * info.channels));
  for (;;) {
    sf_count_t got = sf_readf_int(file, block.data(), 4096);
    if (got <= 0) break;
    for (sf_count_t i = 0; i < got; ++i) {
      int32_t l = block[static_cast<size_t>(i * info.channels)] >> 8;
      int32_t r = info.channels == 2 ? block[static_cast<size_t>(i * 2 + 1)] >> 8 : l;
      audio.samples.push_back(l);
      audio.samples.push_back(r);
    }
  }
  if (sf_error(file) != SF_ERR_NO_ERROR) Fail(path + ": read error: " + sf_strerror(file));
  return audio;
}

void WriteStereo24(const std::string& path, const StereoAudio& audio) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(audio.sampleRate);
  info.channels = 2;
  info.format = ContainerOf(path) | SF_FORMAT_PCM_24;
  if (!sf_format_check(&info)) Fail(path + ": this container cannot hold 24-bit stereo at this rate");

  const std::string temporary = path + ".kvhost-partial";
  SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
  if (file == nullptr) Fail(path + ": cannot write: " + sf_strerror(nullptr));
  std::vector<int> block;
  block.reserve(audio.samples.size());
  // The file holds 24 bits; the module's samples are not limited to them.
  for (int32_t s : audio.samples) block.push_back(std::clamp(s, -kFullScale - 1, kFullScale) * 256);
  sf_count_t frames = static_cast<sf_count_t>(audio.Frames());
  bool ok = sf_writef_int(file, block.data(), frames) == frames;
  std::string problem = ok ? "" : sf_strerror(file);
  ok = sf_close(file) == 0 && ok;
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    if (problem.empty()) problem = std::strerror(errno);
    std::remove(temporary.c_str());
    Fail(path + ": cannot write: " + problem);
  }
}

}  // namespace kvhost
