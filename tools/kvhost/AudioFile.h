// Audio files for kvhost: anything libsndfile reads in, 24-bit PCM out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvhost {

struct StereoAudio {
  uint32_t sampleRate = 0;
  // Interleaved left/right, 24-bit samples right-justified in 32-bit words.
  std::vector<int32_t> samples;
  size_t Frames() const { return samples.size() / 2; }
};

// Throws Failure naming the file for a missing, unreadable or unsupported
// file, a mono file without `monoToStereo`, or a rate the host cannot run.
StereoAudio ReadStereo(const std::string& path, bool monoToStereo);

// Writes 24-bit PCM in the container the extension names (.wav, .flac,
// .aiff, .w64, .caf), through a temporary file renamed at the end, so a
// failed write never leaves a partial file.
void WriteStereo24(const std::string& path, const StereoAudio& audio);

}  // namespace kvhost
