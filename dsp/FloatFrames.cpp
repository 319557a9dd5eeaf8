/*
 * Moves two frames a turn between separate float channels and left/right pairs of doubles: reading
 * widens, transposes, scales and adds the guard, storing scales, transposes and narrows. A last
 * odd frame goes through the same arithmetic alone.
 */
#include "dsp/FloatFrames.h"

#include <cfloat>

#include "dsp/FilterSection.h"

namespace kv {
namespace {

inline __m128d ToSteps(__m128d v) {
  // The compare is false for NaN as well as for infinity, so the mask turns both into 0 before
  // scaling, and they leave as the bare guard, 1e-20.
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

}  // namespace

// Two at a time.
void ReadFloatFrames(const float* l, const float* r, uint32_t n, __m128d* z, uint32_t step) {
  uint32_t i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m128d ls = LoadTwo(l + i), rs = LoadTwo(r + i);
    z[step * i] = ToSteps(_mm_unpacklo_pd(ls, rs));
    z[step * (i + 1)] = ToSteps(_mm_unpackhi_pd(ls, rs));
  }
  // With n odd, LoadTwo would read one float past each channel's end, so the last frame is loaded
  // singly.
  if (i < n) z[step * i] = ToSteps(_mm_cvtps_pd(_mm_set_ps(0.0f, 0.0f, r[i], l[i])));
  if (step == 2)
    for (i = 0; i < n; ++i) z[2 * i + 1] = _mm_setzero_pd();
}

// Two at a time.
void StoreFloatFrames(const __m128d* y, uint32_t n, const double& factor, float* l, float* r) {
  const __m128d f = _mm_set1_pd(factor);
  uint32_t i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m128d a = _mm_mul_pd(y[i], f), b = _mm_mul_pd(y[i + 1], f);
    _mm_storel_pi(reinterpret_cast<__m64*>(l + i), _mm_cvtpd_ps(_mm_unpacklo_pd(a, b)));
    _mm_storel_pi(reinterpret_cast<__m64*>(r + i), _mm_cvtpd_ps(_mm_unpackhi_pd(a, b)));
  }
  if (i < n) StorePair(_mm_mul_pd(y[i], f), l + i, r + i);
}

}  // namespace kv
