// One assignment's parameter side and processing state at 48 kHz with the
// default words, on the core alone (no host record): what the processing
// tests apply words to and run the buffer entries on.
#pragma once

#include "dsp/CoefficientStore.h"
#include "dsp/ProcessState.h"
#include "params/AssignmentParams.h"
#include "params/DerivedValues.h"
#include "params/OfflineEnvironment.h"
#include "params/ParamBlock.h"
#include "params/ParamTable.h"

namespace kv::test {

struct AssignmentCore {
  ParamBlock live;
  DerivedValues derived;
  CoefficientStore coefficients;
  ProcessState state;
  AssignmentParams a{live, derived, coefficients, state};
  OfflineEnvironment env{48000, 1};
  AssignmentCore() {
    for (int p = 0; p < kParamCount; ++p) live.Set(p, Info(p).defaultValue);
  }
};

}  // namespace kv::test
