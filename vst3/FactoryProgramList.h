// The factory presets as VST3 hosts offer them: one program list on the
// root unit, and the program-change parameter that selects from it. The
// parameter comes after the host parameters; choosing a program loads the
// preset's text as a state is loaded.
#pragma once

#include <travesty/edit_controller.h>
#include <travesty/unit.h>

#include <optional>

#include "instance/FactoryPresets.h"
#include "instance/HostParameters.h"

namespace kv {

constexpr v3_param_id kProgramParameter = kHostParameterCount;
constexpr int32_t kRootUnit = 0, kFactoryProgramList = 1;

void ProgramParameterInfo(v3_param_info& info);
// The program a normalised value selects, and back.
int ProgramOfNormalised(double normalised);
double NormalisedOfProgram(int program);
// A program's name; the program a name gives, none when it names none.
const char* ProgramName(int program);
std::optional<int> ProgramOfName(const char* name);

void RootUnitInfo(v3_unit_info& info);
void FactoryProgramListInfo(v3_program_list_info& info);

}  // namespace kv
