// An audio file read block by block, so a file of any length takes the same
// memory: anything libsndfile reads, stereo (or mono, used on both channels).
//
// Every sample becomes a 24-bit integer the same way, whatever the file
// holds: the value as a fraction of full scale (exact for every integer
// format), times 2^23, rounded down and clipped to -2^23 .. 2^23 - 1. So a
// float file keeps its level, and a float file and a 24-bit file of the same
// signal give the same samples.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvhost {

class StereoReader {
 public:
  // A Failure names the file for a missing, unreadable or unsupported file,
  // a mono file without `monoToStereo`, or a rate the host cannot run.
  StereoReader(const std::string& path, bool monoToStereo);
  ~StereoReader();
  StereoReader(const StereoReader&) = delete;
  StereoReader& operator=(const StereoReader&) = delete;

  uint32_t SampleRate() const { return static_cast<uint32_t>(info_.samplerate); }
  // The frames there are to read, known before reading only for a regular
  // file (a pipe's header may promise anything).
  std::optional<int64_t> KnownFrames() const;
  // The frames the file says it holds (a WAV data chunk's claim where that
  // is more than the file has); 0 for a stream that says nothing.
  int64_t ClaimedFrames() const { return claimedFrames_; }
  int64_t FramesRead() const { return framesRead_; }

  // Up to `frames` interleaved stereo frames into `out`; fewer only at the end.
  size_t Read(int32_t* out, size_t frames);

 private:
  std::string path_;
  SF_INFO info_{};
  SNDFILE* file_ = nullptr;
  bool regular_ = false;
  int64_t claimedFrames_ = 0;
  int64_t framesRead_ = 0;
  std::vector<double> block_;
};

}  // namespace kvhost
