// Test signals and settings shared by the LV2 tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/lv2/LilvHost.h"

namespace kv::test {

// Interleaved 24-bit stereo: decorrelated noise and a few sines at about
// -12 dBFS, the same every run.
std::vector<int32_t> TestSignal24(size_t frames, uint32_t sampleRate);
// The same samples as floats (exactly: 24-bit values scaled by 2^-23).
std::vector<float> ToFloat(const std::vector<int32_t>& samples);

// "name=text name=text ..." as (word, value) pairs; fails the test on a
// name or text that is not one.
std::vector<std::pair<int, int32_t>> ParseWords(const std::string& words);
// Sets the ports of the words.
void SetPorts(Lv2Instance& instance, const std::string& words);

// A folder of the test's own under the build tree.
std::string WorkFolder(const std::string& name);

}  // namespace kv::test
