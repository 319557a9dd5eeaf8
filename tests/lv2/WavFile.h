// Just enough WAV for the tests: stereo 24-bit PCM or 32-bit float files,
// written and read as interleaved samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv::test {

struct StereoWav {
  uint32_t sampleRate = 48000;
  std::vector<int32_t> pcm24;  // interleaved 24-bit samples, when read from PCM
  std::vector<float> floats;   // interleaved, when read from float
};

bool WritePcm24(const std::string& path, uint32_t sampleRate, const std::vector<int32_t>& interleaved);
bool WriteFloat(const std::string& path, uint32_t sampleRate, const std::vector<float>& interleaved);
// Reads a stereo 24-bit PCM or 32-bit float file; false for anything else.
bool ReadStereoWav(const std::string& path, StereoWav& wav);

}  // namespace kv::test
