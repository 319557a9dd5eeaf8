// A plain host of the instance for the tests: words set by their texts,
// separate channels processed block by block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "instance/Instance.h"

namespace kv::test {

// "b4Gain=6.00 hq=on" on the instance, as a host's parameter changes.
void SetWords(Instance& instance, const std::string& words);

// The two channels of an interleaved signal, and back.
struct Channels {
  std::vector<float> left, right;
};
Channels Split(const std::vector<float>& interleaved);
std::vector<float> Interleaved(const Channels& channels);

// Processes both channels in place, in blocks of the sizes given in turn.
void ProcessInBlocks(Instance& instance, Channels& audio, const std::vector<uint32_t>& blocks);

}  // namespace kv::test
