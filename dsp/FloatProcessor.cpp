#include "dsp/FloatProcessor.h"

#include <emmintrin.h>

#include "dsp/ChunkPipeline.h"
#include "dsp/FloatFrames.h"

namespace kv {
namespace {

struct FloatStages {
  Dither* dither;
  const float* inLeft;
  const float* inRight;
  float* outLeft;
  float* outRight;
  int32_t* samples;  // room for a chunk's requantised samples, interleaved

  Dither* DitherSource() const { return dither; }

  template <bool kHq>
  void Read(uint32_t start, uint32_t n, __m128d* z) const {
    ActiveKernels().readFloatFrames(inLeft + start, inRight + start, n, z, kHq ? 2 : 1);
  }

  void Write(uint32_t at, __m128d* y, uint32_t from, uint32_t split, uint32_t n, const ChunkWork& w,
             const double& target) const {
    if (dither != nullptr)
      WriteRequantised(y, from, split, n, w, target, outLeft + at, outRight + at);
    else
      WriteFloat(y + from, split - from, n - from, w.trims + from, target, outLeft + at, outRight + at);
  }

  // The module's value v * trim, in full-scale units. Scaling the trim by
  // 2^-23 first gives the same bits as scaling the product.
  static void WriteFloat(const __m128d* y, uint32_t settled, uint32_t n, const double* trims, double target, float* l,
                         float* r) {
    for (uint32_t i = 0; i < settled; ++i) StoreFloatFrames(y + i, 1, trims[i] * kFromSteps, l + i, r + i);
    ActiveKernels().storeFloatFrames(y + settled, n - settled, target * kFromSteps, l + settled, r + settled);
  }

  // The module's samples, through doubles in y's place, as floats: exact up
  // to twice full scale (2^24 steps), the nearest float beyond.
  void WriteRequantised(__m128d* y, uint32_t from, uint32_t split, uint32_t n, const ChunkWork& w, const double& target,
                        float* l, float* r) const {
    RequantiseFrames(y, from, split, n, w, target, samples);
    for (uint32_t i = 0; i < n - from; ++i)
      y[i] = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples + 2 * i)));
    ActiveKernels().storeFloatFrames(y, n - from, kFromSteps, l, r);
  }
};

}  // namespace

uint32_t FloatProcessBuffer(ProcessState& st, const BufferSettings& s, Dither* dither, const float* inLeft,
                            const float* inRight, float* outLeft, float* outRight, uint32_t frames) {
  int32_t samples[2 * kChunkFrames];
  return RunPipeline(st, s, FloatStages{dither, inLeft, inRight, outLeft, outRight, samples}, frames);
}

}  // namespace kv
