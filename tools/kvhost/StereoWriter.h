// 24-bit PCM stereo written block by block into an OutputFile, in the
// container the output's extension names (.wav, .flac, .aiff, .w64, .caf).
//
// A special output (a FIFO, a device) takes bytes only in order, but the
// audio library writes every container's header last, by seeking back. Such
// an output gets a WAV stream instead, whose header is written first for
// the length known before the first frame; other containers are refused
// there.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kvhost/OutputFile.h"

namespace kvhost {

// A Failure when the name asks for no container kvhost writes.
int ContainerOf(const std::string& path);

class StereoWriter {
 public:
  // `plannedFrames`: how many frames will be written (what a stream's header says).
  StereoWriter(OutputFile& output, uint32_t sampleRate, int64_t plannedFrames);
  ~StereoWriter();
  StereoWriter(const StereoWriter&) = delete;
  StereoWriter& operator=(const StereoWriter&) = delete;

  // Interleaved frames; samples beyond 24 bits are clipped.
  void Write(const int32_t* interleaved, size_t frames);
  // Completes the file (the output is committed by its owner after).
  void Finish();

 private:
  void StartWavStream(uint32_t sampleRate, int64_t plannedFrames);

  OutputFile& output_;
  SNDFILE* file_ = nullptr;  // none for a stream
  std::vector<int> block_;
  std::vector<uint8_t> bytes_;
};

}  // namespace kvhost
