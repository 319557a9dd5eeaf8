/*
 * Opens an audio file through libsndfile, rejects what the equaliser cannot run, and delivers
 * 24-bit stereo frames on demand. The constructor settles the format and how far the stated length
 * can be relied on. Read then pulls blocks of doubles through one reused buffer and converts each
 * sample.
 */
#include "tools/kvhost/StereoReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "tools/kvhost/Failure.h"
#include "tools/kvhost/WavDataClaim.h"

namespace kvhost {
namespace {

constexpr size_t kBlockFrames = 4096;

// 0.5 becomes 4194304, 1.0 is clipped to 8388607, and -0.0000001 rounds down to -1. NaN is caught
// first because clamping would let it through to the integer cast; infinities are clipped.
int32_t ToSample24(double fraction) {
  if (std::isnan(fraction)) return 0;
  const double scaled = std::floor(fraction * 8388608.0);
  return static_cast<int32_t>(std::clamp(scaled, -8388608.0, 8388607.0));
}

// A stream written before its length was known says the most its sizes
// hold (0xFFFFFFFF bytes in a WAV header), which the library passes on.
bool LengthUnknown(const SF_INFO& info) {
  int bytes = 0;
  switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8: case SF_FORMAT_PCM_U8: case SF_FORMAT_ULAW: case SF_FORMAT_ALAW: bytes = 1; break;
    case SF_FORMAT_PCM_16: bytes = 2; break;
    case SF_FORMAT_PCM_24: bytes = 3; break;
    case SF_FORMAT_PCM_32: case SF_FORMAT_FLOAT: bytes = 4; break;
    case SF_FORMAT_DOUBLE: bytes = 8; break;
    default: break;
  }
  // For 24-bit stereo this is 4294967295 / 6 = 715827882 frames. Formats without a fixed sample
  // size get -1, which leaves them to the second test.
  const int64_t largest32 = bytes > 0 ? 0xFFFFFFFFll / (bytes * info.channels) : -1;
  return info.frames == largest32 || info.frames >= SF_COUNT_MAX / 64;
}

}  // namespace

std::optional<int64_t> StereoReader::KnownFrames() const {
  if (!regular_) return std::nullopt;
  return info_.frames;
}

StereoReader::StereoReader(const std::string& path, bool monoToStereo) : path_(path) {
  file_ = sf_open(path.c_str(), SFM_READ, &info_);
  if (file_ == nullptr) {
    if (access(path.c_str(), F_OK) != 0) Fail(path + ": no such file");
    Fail(path + ": cannot read it as audio: " + sf_strerror(nullptr));
  }
  if (info_.channels != 2 && !(info_.channels == 1 && monoToStereo)) {
    // Leaving a constructor early skips the destructor, so the handle is closed by hand before
    // failing.
    sf_close(file_);
    Fail(path + ": " + std::to_string(info_.channels) + " channel(s); the equaliser processes stereo only" +
         (info_.channels == 1 ? " (add --mono-to-stereo to use the mono signal on both channels)" : ""));
  }
  if (info_.samplerate < 8000 || info_.samplerate > 768000) {
    sf_close(file_);
    Fail(path + ": sample rate " + std::to_string(info_.samplerate) +
         " Hz is outside the 8000..768000 Hz the equaliser runs at");
  }
  // Only a regular file can be looked at twice; a pipe is checked as it ends.
  struct stat st = {};
  regular_ = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  // The larger figure wins for a regular file: 1000 readable frames under a claim of 1500 give
  // 1500, which exposes a truncated file to the caller.
  claimedFrames_ = regular_ ? std::max(info_.frames, WavDataClaim(path).value_or(0))
                            : (LengthUnknown(info_) ? 0 : info_.frames);
  block_.resize(kBlockFrames * static_cast<size_t>(info_.channels));
}

StereoReader::~StereoReader() { sf_close(file_); }

size_t StereoReader::Read(int32_t* out, size_t frames) {
  size_t done = 0;
  while (done < frames) {
    const auto want = static_cast<sf_count_t>(std::min(kBlockFrames, frames - done));
    const sf_count_t got = sf_readf_double(file_, block_.data(), want);
    // Both the end of the file and an error stop the loop here; the check after it tells them
    // apart.
    if (got <= 0) break;
    for (sf_count_t i = 0; i < got; ++i, ++done) {
      const double* frame = &block_[static_cast<size_t>(i * info_.channels)];
      out[2 * done] = ToSample24(frame[0]);
      // The last channel is index 1 for stereo and index 0 for mono, so mono lands on both sides.
      out[2 * done + 1] = ToSample24(frame[info_.channels - 1]);
    }
  }
  if (done < frames && sf_error(file_) != SF_ERR_NO_ERROR) Fail(path_ + ": read error: " + sf_strerror(file_));
  framesRead_ += static_cast<int64_t>(done);
  return done;
}

}  // namespace kvhost
