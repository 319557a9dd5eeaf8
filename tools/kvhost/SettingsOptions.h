// The settings an assignment is given on kvhost's command line:
// --set NAME=TEXT, with the word's code name and its value as the editor
// shows it ("b4Gain=6.00", "b4Freq=2k0", "b4Mode=LR", "b2Type=peak").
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
  std::vector<WordSetting> words;
};

SettingsRequest SettingsFromArgs(const Args& args);

// Gives the created assignment `slot` the requested settings, before it starts.
void ApplySettings(HostedModule& module, int32_t slot, const SettingsRequest& request);

}  // namespace kvhost
