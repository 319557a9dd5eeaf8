// Audio held whole in memory, for kvhost's own short signals (the demo, the
// benchmark); files from users are streamed (StereoReader, StereoWriter).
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

// 24-bit PCM in the container the extension names, written as OutputFile
// writes: never a partial file.
void WriteStereo24(const std::string& path, const StereoAudio& audio);

}  // namespace kvhost
