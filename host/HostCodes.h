// The codes the module sends its host with "SawFxExecuteFunction" (wParam).
#pragma once

#include <cstdint>

namespace kv {

enum HostCode : uint32_t {
  codeSampleRateRequest = 16,
  codeRightClickStopped = 19,  // a right press on nothing while the transport stands
  codeRightClickRunning = 22,  // the same while it runs
  codeParameterApplied = 23,   // after each parameter application and each finished edit
  codeSelectChannel = 24,
  codePopupOpening = 25,
  codePopupClosed = 26,
  codeParameterChanged = 100,  // an editor change, its notification fields filled
};

}  // namespace kv
