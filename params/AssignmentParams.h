// The parameter side of one assignment: what parameter application reads and
// writes for it, and what it asks of the system around it.
#pragma once

#include <cstdint>

#include "dsp/CoefficientStore.h"
#include "dsp/ProcessState.h"
#include "params/DerivedValues.h"
#include "params/ParamBlock.h"

namespace kv {

struct AssignmentParams {
  const ParamBlock& live;
  DerivedValues& derived;
  CoefficientStore& coefficients;
  ProcessState& process;
};

// What parameter application needs from the host side and the editor.
class ApplyEnvironment {
 public:
  virtual uint32_t SampleRate() const = 0;
  virtual int32_t TransportState() const = 0;
  virtual void LockDrawing() = 0;
  virtual void UnlockDrawing() = 0;
  // Code 23 to the host window; called after the drawing lock is released.
  virtual void NotifyParameterApplied() = 0;
  virtual void RefreshMeterArea(int slot) = 0;
  // The band's response (1..7, or -1 for all) and the graph, for the editor.
  virtual void ComputeResponse(int slot, int band) = 0;

 protected:
  ~ApplyEnvironment() = default;
};

}  // namespace kv
