// The module's processing for float audio: a chunk of separate left and
// right float channels (full scale 1.0) filtered into float channels.
//
// The module takes 24-bit samples; here a float is scaled by 2^23 into the
// same units, so a 24-bit input gives exactly the module's doubles and any
// other float passes unquantised. Trim smoothing, the bands with their
// crossfades, the high-quality second pass and decimator, and the monitor
// selection are the module's steps in the module's order. The output stays
// float; with a dither source it is requantised to 24 bits exactly as the
// module requantises. Nothing is dropped: in high-quality mode the first
// outputs are the decimator's settling, and the caller reports the delay.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "dsp/BufferSettings.h"
#include "dsp/Dither.h"
#include "dsp/HalfBand.h"
#include "dsp/ProcessState.h"

namespace kv {

constexpr uint32_t kFloatChunkFrames = 256;

// Room for one chunk's stages (at the doubled rate the chunk lies in the
// state's history, where the decimator reads it).
struct FloatWork {
  __m128d z[kFloatChunkFrames];
  __m128d decimated[kFloatChunkFrames];
  double trims[kFloatChunkFrames];
  uint32_t draws[2 + 2 * kFloatChunkFrames];  // the previous left/right values, then the chunk's
  int32_t samples[2 * kFloatChunkFrames];     // requantised, interleaved
};

// Filters n <= kFloatChunkFrames frames. The caller takes the fade restarts
// once per buffer, as the module does. `dither` null: no requantisation.
// The output may be the input.
void ProcessFloatChunk(ProcessState& state, const BufferSettings& settings, Dither* dither, FloatWork& work,
                       const float* inLeft, const float* inRight, float* outLeft, float* outRight, uint32_t n);

}  // namespace kv
