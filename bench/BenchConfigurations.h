// The named configurations both benchmarks run (kv_bench on the processing
// core, `kvhost bench` through the module's exports): parameter words as
// NAME=TEXT, the texts the editor shows. Each runs with hq off and on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "params/ParamTable.h"

namespace kv::bench {

struct Configuration {
  std::string name;
  std::vector<std::string> words;
};

inline const std::vector<Configuration>& Configurations() {
  // Bells about one octave wide and two cuts at 12 dB/oct, as in the peer
  // figures of bench/README.md.
  const std::vector<std::string> peaks = {
      "b2Type=peak", "b2Gain=6.00",  "b2Freq=100",  "b2Width=1.0",  "b3Type=peak",  "b3Gain=-4.00",
      "b3Freq=500",  "b3Width=1.0",  "b4Gain=3.00", "b4Freq=2k0",   "b4Width=1.0",  "b5Type=peak",
      "b5Gain=-5.00", "b5Freq=8k0",  "b5Width=1.0", "b6Type=peak",  "b6Gain=2.00",  "b6Freq=12k0",
      "b6Width=1.0"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> all = peaks;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  static const std::vector<Configuration> table = {
      {"off", {}},
      {"peaks5-LR", with({"b2Mode=LR", "b3Mode=LR", "b4Mode=LR", "b5Mode=LR", "b6Mode=LR"})},
      {"all7-LR-12dB", with({"b1Freq=30", "b7Freq=18k0", "b1Slope=12", "b7Slope=12", "b1Mode=LR", "b2Mode=LR",
                             "b3Mode=LR", "b4Mode=LR", "b5Mode=LR", "b6Mode=LR", "b7Mode=LR"})},
      {"all7-LR-48dB", with({"b1Freq=30", "b7Freq=18k0", "b1Slope=48", "b7Slope=48", "b1Mode=LR", "b2Mode=LR",
                             "b3Mode=LR", "b4Mode=LR", "b5Mode=LR", "b6Mode=LR", "b7Mode=LR"})},
      {"all7-M-S", with({"b1Freq=30", "b7Freq=18k0", "b1Slope=12", "b7Slope=12", "b1Mode=M", "b2Mode=S",
                         "b3Mode=M", "b4Mode=S", "b5Mode=M", "b6Mode=S", "b7Mode=M"})},
  };
  return table;
}

// The words as (parameter, value); a text the tables do not hold is a
// mistake in the table above and ends the program.
inline std::vector<std::pair<int, int32_t>> Words(const Configuration& c) {
  std::vector<std::pair<int, int32_t>> words;
  for (const std::string& word : c.words) {
    const size_t equals = word.find('=');
    const int p = ParamByName(word.substr(0, equals));
    const std::optional<int32_t> value = p < 0 ? std::nullopt : TextToValue(p, word.substr(equals + 1));
    if (!value) {
      std::fprintf(stderr, "bench: configuration %s: no such setting %s\n", c.name.c_str(), word.c_str());
      std::exit(2);
    }
    words.emplace_back(p, *value);
  }
  return words;
}

}  // namespace kv::bench
