/*
 * Drives an Instance as a simple host would: words go in as parameter changes, and an interleaved
 * signal is split, processed in place block by block and joined again.
 */
#include "tests/instance/InstanceDriver.h"

#include <algorithm>

#include "instance/HostParameters.h"
#include "tests/lv2/Signals.h"

namespace kv::test {

// A word without a parameter gives a negative index, which SetParameter ignores.
void SetWords(Instance& instance, const std::string& words) {
  for (const auto& [p, v] : ParseWords(words)) instance.SetParameter(HostParameterOfWord(p), v);
}

Channels Split(const std::vector<float>& interleaved) {
  Channels c;
  for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
    c.left.push_back(interleaved[i]);
    c.right.push_back(interleaved[i + 1]);
  }
  return c;
}

std::vector<float> Interleaved(const Channels& c) {
  std::vector<float> out;
  for (size_t i = 0; i < c.left.size(); ++i) out.insert(out.end(), {c.left[i], c.right[i]});
  return out;
}

void ProcessInBlocks(Instance& instance, Channels& audio, const std::vector<uint32_t>& blocks) {
  const size_t frames = audio.left.size();
  for (size_t done = 0, b = 0; done < frames; ++b) {
    // The sizes repeat in turn and the last block is cut to what is left: 1000 frames in {512, 77}
    // run as 512, 77, 411. The list must not be empty, and its sizes must add up to more than
    // zero.
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(blocks[b % blocks.size()], frames - done));
    instance.Process(audio.left.data() + done, audio.right.data() + done, audio.left.data() + done,
                     audio.right.data() + done, n);
    done += n;
  }
}

}  // namespace kv::test
