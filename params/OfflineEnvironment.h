// Parameter application away from any host: no editor to draw, no host to
// tell, a fixed processing rate. For offline rendering, benchmarks and tests.
#pragma once

#include "params/AssignmentParams.h"

namespace kv {

class OfflineEnvironment final : public ApplyEnvironment {
 public:
  explicit OfflineEnvironment(uint32_t sampleRate = 48000, int32_t transportState = 0)
      : sampleRate_(sampleRate), transportState_(transportState) {}
  uint32_t SampleRate() const override { return sampleRate_; }
  int32_t TransportState() const override { return transportState_; }
  void LockDrawing() override {}
  void UnlockDrawing() override {}
  void NotifyParameterApplied() override {}
  void RefreshMeterArea(int) override {}
  void ComputeResponse(int, int) override {}

 private:
  uint32_t sampleRate_;
  int32_t transportState_;
};

}  // namespace kv
