// Buffer processing: one assignment's interleaved stereo buffer of 24-bit
// samples in 32-bit words, filtered in place.
//
// Per frame: trim smoothing; conversion to double (+1e-20 against denormals);
// one pass (two in high-quality mode, the second with a zero input) through
// bands B1..B7, each on LR, L, R, M or S with a crossfade when its mode
// changed; in high-quality mode the half-band decimator; the monitor
// selection; trim; requantisation with first-order high-pass triangular
// dither (new random value minus the previous one) and round-to-nearest by
// the offset 2^23 before the arithmetic 24-bit shift.
//
// Two processors compute it: ProcessBuffer, plain scalar code frame by frame
// that reads as the description above, is the reference; FastProcessBuffer,
// the one the module runs, gives the same bits, byte counts, end state and
// random draws (dsp/FastProcessor.cpp).
#pragma once

#include <cstdint>

#include "dsp/BufferSettings.h"
#include "dsp/Dither.h"
#include "dsp/ProcessState.h"

namespace kv {

// Filters `byteCount` bytes of frames in place; returns the byte count
// delivered (less while the high-quality latency is dropped). A trailing
// partial frame is neither read nor written nor counted.
uint32_t ProcessBuffer(ProcessState& state, const BufferSettings& settings, Dither& dither,
                       int32_t* frames, uint32_t byteCount);
uint32_t FastProcessBuffer(ProcessState& state, const BufferSettings& settings, Dither& dither,
                           int32_t* frames, uint32_t byteCount);

// Zeroes the filter memories, fades, latency count and rings for a start,
// while no buffer runs.
void PrepareForStart(ProcessState& state, const int32_t (&modeWords)[8], double trimTarget,
                     uint32_t latencyLimit);
// A start while buffers may run: another thread posts it, and the audio
// thread prepares its state at its next buffer (TakeStartRequest) as
// PrepareForStart would have at the moment of the request.
void RequestStart(ProcessState& state, const int32_t (&modeWords)[8], double trimTarget, uint32_t latencyLimit);
// Audio thread, before a buffer: true when it took a start. A start being
// posted at this very moment is taken at the next buffer, so this never waits.
bool TakeStartRequest(ProcessState& state);

}  // namespace kv
