/*
 * Describes the bundled presets to a host as one program list and one stepped parameter, and
 * converts between program numbers, normalised values and names. The program numbers are indexes
 * into kBundledPresets, so its order decides what a stored number means.
 */
#include "vst3/FactoryProgramList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vst3/Vst3Text.h"

namespace kv {
namespace {

constexpr int32_t kLastProgram = kFactoryPresetCount - 1;

}  // namespace

void ProgramParameterInfo(v3_param_info& info) {
  info = {};
  info.param_id = kProgramParameter;
  CopyText(info.title, "Factory preset");
  CopyText(info.short_title, "Preset");
  info.step_count = kLastProgram;
  info.unit_id = kRootUnit;
  // Not automatable: a preset sets every word at once.
  info.flags = V3_PARAM_PROGRAM_CHANGE | V3_PARAM_IS_LIST;
}

// With 5 presets kLastProgram is 4, so 0.6 gives 2.4 and selects program 2; values outside 0 to 1
// are clipped.
int ProgramOfNormalised(double normalised) {
  return static_cast<int>(std::lround(std::clamp(normalised, 0.0, 1.0) * kLastProgram));
}
// A single preset would mean dividing by zero, hence the 0.
double NormalisedOfProgram(int program) {
  return kLastProgram == 0 ? 0.0 : static_cast<double>(std::clamp(program, 0, kLastProgram)) / kLastProgram;
}

const char* ProgramName(int program) {
  return program >= 0 && program < kFactoryPresetCount ? kBundledPresets[program].label : nullptr;
}
// The match is exact, case included, and the first label wins.
std::optional<int> ProgramOfName(const char* name) {
  for (int i = 0; i < kFactoryPresetCount; ++i)
    if (std::strcmp(kBundledPresets[i].label, name) == 0) return i;
  return std::nullopt;
}

void RootUnitInfo(v3_unit_info& info) {
  info = {};
  info.id = kRootUnit;
  info.parent_unit_id = -1;
  CopyText(info.name, "Karvelo Equalizer");
  info.program_list_id = kFactoryProgramList;
}

void FactoryProgramListInfo(v3_program_list_info& info) {
  info = {};
  info.id = kFactoryProgramList;
  CopyText(info.name, "Factory presets");
  info.programCount = kFactoryPresetCount;
}

}  // namespace kv
