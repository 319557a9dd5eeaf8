#include "instance/FactoryPresets.h"

#include <sstream>
#include <string>

#include "params/ParamTable.h"
#include "settings/PresetText.h"

namespace kv {

size_t FactoryPresetText(int index, std::span<char> out) {
  if (index < 0 || index >= kFactoryPresetCount) return 0;
  AssignmentRecord record;
  // Steep cuts need high quality, so every factory preset has it on.
  record.hq = 1;
  std::istringstream words(kBundledPresets[index].words);
  for (std::string pair; words >> pair;) {
    const NamedValue named = ParseNamedValue(pair);
    // The bundle generator refuses a preset word that names no value.
    if (named.param < 0 || !named.value) return 0;
    if (named.param == bypass) record.bypass = *named.value;
    else if (named.param == hq) record.hq = *named.value;
    else if (named.param == abSelect) record.abSelect = *named.value;
    else record.memoryA[named.param] = *named.value;
  }
  return FormatPresetText(record, out);
}

}  // namespace kv
