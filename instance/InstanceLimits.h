// What every host format tells its host about an instance: the rates it
// runs at, the delay high quality adds, and the range of its peak meters.
#pragma once

#include <cstdint>

namespace kv {

// The rates the module runs at.
constexpr uint32_t kLowestRate = 8000, kHighestRate = 768000;
inline bool RateSupported(double sampleRate) { return sampleRate >= kLowestRate && sampleRate <= kHighestRate; }

// High quality delays the sound by 66.5 frames: the decimator is linear-phase,
// 267 taps at twice the rate, so 133 doubled-rate samples. Hosts shift tracks
// by whole frames, so no report takes the half frame out; only another phase
// of the decimator could, and that would change the sound. The report is 67,
// the frames the module drops at a start: compensated, the plug-in lines up
// with the module sample for sample (half a frame early, as the module is),
// and bypass delays the dry signal by exactly the reported frames.
constexpr uint32_t kHqLatencyFrames = 67;

constexpr float kMeterFloorDb = -90.0f;
constexpr float kMeterCeilingDb = 24.0f;

}  // namespace kv
