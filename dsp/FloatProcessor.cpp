#include "dsp/FloatProcessor.h"

#include <emmintrin.h>

#include <cfloat>

#include "dsp/ChunkPipeline.h"

namespace kv {
namespace {

constexpr double kToSteps = 8388608.0;  // 2^23: float full scale in 24-bit steps
constexpr double kFromSteps = 1.0 / 8388608.0;

// Float values in steps plus the denormal guard. A NaN or infinite input
// would stay in the filter memories for good; it enters as silence.
inline __m128d ToSteps(__m128d v) {
  const __m128d finite = _mm_cmple_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), v), _mm_set1_pd(DBL_MAX));
  return _mm_add_pd(_mm_mul_pd(_mm_and_pd(v, finite), _mm_set1_pd(kToSteps)), _mm_set1_pd(kDenormalGuard));
}

// Two floats of a channel as doubles.
inline __m128d LoadTwo(const float* x) {
  return _mm_cvtps_pd(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(x)));
}

inline void StorePair(__m128d v, float* l, float* r) {
  const __m128 f = _mm_cvtpd_ps(v);
  _mm_store_ss(l, f);
  _mm_store_ss(r, _mm_shuffle_ps(f, f, 1));
}

// Frames [from, to) times `factor`, two at a time, into the channels.
[[gnu::always_inline]] inline void StoreScaled(const __m128d* y, uint32_t from, uint32_t to, __m128d factor, float* l,
                                               float* r) {
  uint32_t i = from;
  for (; i + 2 <= to; i += 2) {
    const __m128d a = _mm_mul_pd(y[i], factor), b = _mm_mul_pd(y[i + 1], factor);
    _mm_storel_pi(reinterpret_cast<__m64*>(l + i), _mm_cvtpd_ps(_mm_unpacklo_pd(a, b)));
    _mm_storel_pi(reinterpret_cast<__m64*>(r + i), _mm_cvtpd_ps(_mm_unpackhi_pd(a, b)));
  }
  if (i < to) StorePair(_mm_mul_pd(y[i], factor), l + i, r + i);
}

struct FloatStages {
  Dither* dither;
  const float* inLeft;
  const float* inRight;
  float* outLeft;
  float* outRight;
  int32_t* samples;  // room for a chunk's requantised samples, interleaved

  Dither* DitherSource() const { return dither; }

  // Frames as left/right pairs, two at a time.
  template <bool kHq>
  void Read(uint32_t start, uint32_t n, __m128d* z) const {
    constexpr uint32_t step = kHq ? 2 : 1;
    const float *l = inLeft + start, *r = inRight + start;
    uint32_t i = 0;
    for (; i + 2 <= n; i += 2) {
      const __m128d ls = LoadTwo(l + i), rs = LoadTwo(r + i);
      z[step * i] = ToSteps(_mm_unpacklo_pd(ls, rs));
      z[step * (i + 1)] = ToSteps(_mm_unpackhi_pd(ls, rs));
    }
    if (i < n) z[step * i] = ToSteps(_mm_cvtps_pd(_mm_set_ps(0.0f, 0.0f, r[i], l[i])));
    if (kHq)
      for (i = 0; i < n; ++i) z[2 * i + 1] = _mm_setzero_pd();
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
    for (uint32_t i = 0; i < settled; ++i) StorePair(_mm_mul_pd(y[i], _mm_set1_pd(trims[i] * kFromSteps)), l + i, r + i);
    StoreScaled(y, settled, n, _mm_set1_pd(target * kFromSteps), l, r);
  }

  // The module's samples, through doubles in y's place, as floats: exact up
  // to twice full scale (2^24 steps), the nearest float beyond.
  void WriteRequantised(__m128d* y, uint32_t from, uint32_t split, uint32_t n, const ChunkWork& w, const double& target,
                        float* l, float* r) const {
    RequantiseFrames(y, from, split, n, w, target, samples);
    for (uint32_t i = 0; i < n - from; ++i)
      y[i] = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples + 2 * i)));
    StoreScaled(y, 0, n - from, _mm_set1_pd(kFromSteps), l, r);
  }
};

}  // namespace

uint32_t FloatProcessBuffer(ProcessState& st, const BufferSettings& s, Dither* dither, const float* inLeft,
                            const float* inRight, float* outLeft, float* outRight, uint32_t frames) {
  int32_t samples[2 * kChunkFrames];
  return RunPipeline(st, s, FloatStages{dither, inLeft, inRight, outLeft, outRight, samples}, frames);
}

}  // namespace kv
