// Float channels (full scale 1.0) to and from the chunk pipeline's
// left/right pairs of doubles in 24-bit steps (dsp/FloatProcessor.h): the
// SSE2 forms, which every kernel table's wider ones match bit for bit and
// leave their last frames to.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace kv {

constexpr double kToSteps = 8388608.0;  // 2^23: float full scale in 24-bit steps
constexpr double kFromSteps = 1.0 / 8388608.0;

// Frames [0, n) of the channels as pairs in steps plus the denormal guard,
// frame i at z[step i]: step 1, or 2 in high-quality mode, each frame then
// followed by its exact zero. A NaN or infinite input would stay in the
// filter memories for good; it enters as silence.
void ReadFloatFrames(const float* l, const float* r, uint32_t n, __m128d* z, uint32_t step);

// Frames y[0, n) times `factor` into the channels, each rounded to the
// nearest float.
void StoreFloatFrames(const __m128d* y, uint32_t n, const double& factor, float* l, float* r);

// The same two frames to a 256-bit register (built with AVX, for the tables
// of AVX and AVX2) or four to a 512-bit one (AVX-512F).
void ReadFloatFramesAvx(const float* l, const float* r, uint32_t n, __m128d* z, uint32_t step);
void StoreFloatFramesAvx(const __m128d* y, uint32_t n, const double& factor, float* l, float* r);
void ReadFloatFramesAvx512(const float* l, const float* r, uint32_t n, __m128d* z, uint32_t step);
void StoreFloatFramesAvx512(const __m128d* y, uint32_t n, const double& factor, float* l, float* r);

}  // namespace kv
