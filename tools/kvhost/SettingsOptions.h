// The settings an assignment is given on kvhost's command line:
//   --chunk FILE     a settings chunk: a single-assignment chunk as it
//                    stands, or the first assignment of an all-assignments one
//   --preset FILE    a preset file (.kvq or .kvt, told apart by content)
//   --set NAME=TEXT  one word by its code name and its value as the editor
//                    shows it ("b4Gain=6.00", "b4Freq=2k0", "b4Mode=LR",
//                    "b2Type=peak", "hq=off"), applied after a chunk or preset
// Everything reaches the module as a single-assignment chunk restored with
// commandRestoreSettings into the created slot before it starts, so every
// word can be given, hq and graphRange included.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/kvhost/Args.h"
#include "tools/kvhost/HostedModule.h"

namespace kvhost {

struct WordSetting {
  int param;
  int32_t value;
};

// One NAME=TEXT; a Failure lists the nearest valid texts.
WordSetting ParseSetOption(const std::string& option);

struct SettingsRequest {
  std::string chunkFile;
  std::string presetFile;
  std::vector<WordSetting> words;
};

// The options SettingsFromArgs reads; a command lists them among its valued options.
inline const std::vector<std::string> kSettingsOptions = {"--set", "--preset", "--chunk"};

SettingsRequest SettingsFromArgs(const Args& args);

// Gives the created assignment `slot` the requested settings, before it starts.
void ApplySettings(HostedModule& module, int32_t slot, const SettingsRequest& request);

}  // namespace kvhost
