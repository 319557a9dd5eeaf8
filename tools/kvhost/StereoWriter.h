// 24-bit PCM stereo written block by block into an OutputFile, in the
// container the output's extension names (.wav, .flac, .aiff, .w64, .caf).
//
// A special output (a FIFO, a device) takes bytes only in order, but the
// audio library writes every container's header last, by seeking back. Such
// an output gets a WAV stream instead, whose header is written first, for
// the length where it is known before the first frame and else with the
// sizes a stream of unknown length has (0xFFFFFFFF); other containers are
// refused there. WAV and AIFF sizes are 32-bit words: more than they hold is
// refused, not written wrapped.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/kvhost/OutputFile.h"

namespace kvhost {

// A Failure when the name asks for no container kvhost writes.
int ContainerOf(const std::string& path);

class StereoWriter {
 public:
  // `plannedFrames`: how many frames will be written, where known.
  StereoWriter(OutputFile& output, uint32_t sampleRate, std::optional<int64_t> plannedFrames);
  ~StereoWriter();
  StereoWriter(const StereoWriter&) = delete;
  StereoWriter& operator=(const StereoWriter&) = delete;

  // Interleaved frames; samples beyond 24 bits are clipped.
  void Write(const int32_t* interleaved, size_t frames);
  // Completes the file (the output is committed by its owner after).
  void Finish();

 private:
  void StartWavStream(uint32_t sampleRate, std::optional<int64_t> plannedFrames);
  void CheckFits(int64_t frames) const;

  OutputFile& output_;
  bool sizesAre32Bit_ = false;
  int64_t framesWritten_ = 0;
  SNDFILE* file_ = nullptr;  // none for a stream
  std::vector<int> block_;
  std::vector<uint8_t> bytes_;
};

}  // namespace kvhost
