// The format-neutral processor: separate left and right float channels
// (full scale 1.0) of any length, filtered into float channels. Every format
// but the module's (LV2, and VST3 and CLAP to come) runs it.
//
// The module takes 24-bit samples; here a float is scaled by 2^23 into the
// same units, so a 24-bit input gives exactly the module's doubles and any
// other float passes unquantised. The steps are the module's, in the
// module's order (dsp/ChunkPipeline.h). The output stays float; with a
// dither source it is requantised to 24 bits exactly as the module
// requantises. In high-quality mode the first outputs are the decimator's
// settling: a state started with no latency limit drops nothing, and the
// caller reports the delay.
#pragma once

#include <cstdint>

#include "dsp/BufferSettings.h"
#include "dsp/Dither.h"
#include "dsp/ProcessState.h"

namespace kv {

// Filters `frames` frames; returns the frames delivered at the front of the
// output (fewer only while a latency limit drops frames). A call of no
// frames still takes the fade restarts and a change of rate, as a host's
// call to flush parameters expects. `dither` null: no requantisation. The
// output may be the input.
uint32_t FloatProcessBuffer(ProcessState& state, const BufferSettings& settings, Dither* dither, const float* inLeft,
                            const float* inRight, float* outLeft, float* outRight, uint32_t frames);

}  // namespace kv
