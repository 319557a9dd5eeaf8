#include "tools/kvhost/SettingsOptions.h"

#include "params/ParamTable.h"
#include "tools/kvhost/Failure.h"

namespace kvhost {

WordSetting ParseSetOption(const std::string& option) {
  auto eq = option.find('=');
  if (eq == std::string::npos) Fail("--set " + option + ": expected NAME=TEXT, e.g. b4Gain=6.00");
  const std::string name = option.substr(0, eq), text = option.substr(eq + 1);
  const int p = kv::ParamByName(name);
  if (p < 0) Fail("--set " + option + ": no parameter is called \"" + name + "\"");
  auto value = kv::TextToValue(p, text);
  if (!value)
    Fail("--set " + option + ": \"" + text + "\" is not a value of " + name + "; nearest: " +
         kv::NearestTexts(p, text));
  return {p, *value};
}

SettingsRequest SettingsFromArgs(const Args& args) {
  SettingsRequest request;
  for (const std::string& s : args.Values("--set")) request.words.push_back(ParseSetOption(s));
  return request;
}

void ApplySettings(HostedModule& module, int32_t slot, const SettingsRequest& request) {
  for (const WordSetting& w : request.words) {
    if (w.param == kv::hq || w.param == kv::graphRange)
      Fail(std::string("--set ") + kv::Info(w.param).name + ": not settable through automation");
    module.SetWord(slot, w.param, w.value);
  }
}

}  // namespace kvhost
