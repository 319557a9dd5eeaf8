/*
 * Makes repeatable test input and turns settings text into port values. SetPorts passes its text
 * through ParseWords, then maps each word to a port symbol and value. Only WorkFolder leaves
 * anything behind, a folder on disk.
 */
#include "tests/lv2/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "lv2/PortMapping.h"
#include "lv2/PortTable.h"
#include "params/ParamTable.h"

namespace kv::test {

std::vector<int32_t> TestSignal24(size_t frames, uint32_t sampleRate) {
  std::vector<int32_t> s(2 * frames);
  uint32_t noise = 12345;
  auto next = [&] {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<double>(noise >> 8) / 16777216.0 - 0.5;
  };
  const double w = 6.28318530717958 / sampleRate;
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i);
    // Left draws its noise before right in each frame, so swapping these lines changes both
    // channels. The peak is at most 0.12 + 0.08 + 0.125 = 0.325 of full scale, well inside 24
    // bits.
    const double l = 0.12 * std::sin(w * 97.0 * t) + 0.08 * std::sin(w * 2100.0 * t) + 0.25 * next();
    const double r = 0.1 * std::sin(w * 440.0 * t) + 0.06 * std::sin(w * 9000.0 * t) + 0.25 * next();
    s[2 * i] = static_cast<int32_t>(std::lround(l * 8388608.0));
    s[2 * i + 1] = static_cast<int32_t>(std::lround(r * 8388608.0));
  }
  return s;
}

std::vector<float> ToFloat(const std::vector<int32_t>& samples) {
  std::vector<float> f(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 8388608.0f;
  return f;
}

std::vector<std::pair<int, int32_t>> ParseWords(const std::string& words) {
  std::vector<std::pair<int, int32_t>> out;
  std::istringstream in(words);
  std::string pair;
  while (in >> pair) {
    const NamedValue named = ParseNamedValue(pair);
    // Not fatal: the bad pair is skipped and later ones still count.
    if (!named.value) {
      ADD_FAILURE() << "not a word value: " << pair;
      continue;
    }
    out.emplace_back(named.param, *named.value);
  }
  return out;
}

void SetPorts(Lv2Instance& instance, const std::string& words) {
  for (const auto& [p, v] : ParseWords(words))
    instance.Control(PortAt(PortOfWord(p)).symbol) = static_cast<float>(PortValueOfWord(p, v));
}

std::string WorkFolder(const std::string& name) {
  const std::string dir = std::string(KV_TEST_WORK) + "/" + name;
  // Emptied first, so a file left by an earlier run cannot pass for a new result.
  EXPECT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
  return dir;
}

}  // namespace kv::test
