#include "lv2/FloatProcessor.h"

#include <cfloat>

#include "dsp/ChunkStages.h"
#include "dsp/HalfBandDecimator.h"
#include "dsp/ProcessingSteps.h"
#include "dsp/SampleConversion.h"
#include "dsp/StereoSections.h"

namespace kv {
namespace {

static_assert(kHalfBandTaps + 2 * kFloatChunkFrames <= kHistoryLineLength, "a chunk's passes fit the history's line");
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

// Frames as left/right pairs, two at a time; in high-quality mode every
// frame is followed by its exact zero for the second pass.
void ConvertInput(const float* l, const float* r, uint32_t n, bool hq, __m128d* z) {
  const uint32_t step = hq ? 2 : 1;
  uint32_t i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m128d ls = LoadTwo(l + i), rs = LoadTwo(r + i);
    z[step * i] = ToSteps(_mm_unpacklo_pd(ls, rs));
    z[step * (i + 1)] = ToSteps(_mm_unpackhi_pd(ls, rs));
  }
  if (i < n) z[step * i] = ToSteps(_mm_cvtps_pd(_mm_set_ps(0.0f, 0.0f, r[i], l[i])));
  if (hq)
    for (i = 0; i < n; ++i) z[2 * i + 1] = _mm_setzero_pd();
}

inline void StorePair(__m128d v, float* l, float* r) {
  const __m128 f = _mm_cvtpd_ps(v);
  _mm_store_ss(l, f);
  _mm_store_ss(r, _mm_shuffle_ps(f, f, 1));
}

// Frames [from, to) times `factor`, two at a time, into the channels.
[[gnu::always_inline]] inline void StoreScaled(const __m128d* y, uint32_t from, uint32_t to, __m128d factor, float* l, float* r) {
  uint32_t i = from;
  for (; i + 2 <= to; i += 2) {
    const __m128d a = _mm_mul_pd(y[i], factor), b = _mm_mul_pd(y[i + 1], factor);
    _mm_storel_pi(reinterpret_cast<__m64*>(l + i), _mm_cvtpd_ps(_mm_unpacklo_pd(a, b)));
    _mm_storel_pi(reinterpret_cast<__m64*>(r + i), _mm_cvtpd_ps(_mm_unpackhi_pd(a, b)));
  }
  if (i < to) StorePair(_mm_mul_pd(y[i], factor), l + i, r + i);
}

// Float output: the module's value v * trim, in full-scale units. Scaling
// the trim by 2^-23 first gives the same bits as scaling the product.
void WriteFloat(const __m128d* y, uint32_t n, const FloatWork& w, uint32_t settled, double target, float* l, float* r) {
  for (uint32_t i = 0; i < settled; ++i)
    StorePair(_mm_mul_pd(y[i], _mm_set1_pd(w.trims[i] * kFromSteps)), l + i, r + i);
  StoreScaled(y, settled, n, _mm_set1_pd(target * kFromSteps), l, r);
}

// The module's requantisation with its dither draws, then back to float
// (every 32-bit sample is exact in a float scaled by a power of two).
void WriteRequantised(const __m128d* y, uint32_t n, FloatWork& w, uint32_t settled, double target, float* l, float* r) {
  if (settled > 0) RequantisePairs(y, settled, w.trims, 0.0, w.draws, w.samples);
  if (settled < n)
    RequantisePairs(y + settled, n - settled, nullptr, target, w.draws + 2 * settled, w.samples + 2 * settled);
  __m128d* const samples = w.decimated;  // read into w.samples already, if y was it
  for (uint32_t i = 0; i < n; ++i)
    samples[i] = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w.samples + 2 * i)));
  StoreScaled(samples, 0, n, _mm_set1_pd(kFromSteps), l, r);
}

}  // namespace

void ProcessFloatChunk(ProcessState& st, const BufferSettings& s, Dither* dither, FloatWork& w, const float* inLeft,
                       const float* inRight, float* outLeft, float* outRight, uint32_t n) {
  const bool hq = s.hq == 1;
  const uint32_t settled = st.trimCurrent == s.trimTarget ? 0 : GlideTrim(st, s, w.trims, n);

  if (dither != nullptr) DrawDither(st, *dither, w.draws, n);

  __m128d* const chunk = hq ? reinterpret_cast<__m128d*>(HistoryRoom(st, 2 * n)) : w.z;
  ConvertInput(inLeft, inRight, n, hq, chunk);
  RunBands(st, s, chunk, (hq ? 2 : 1) * n);
  __m128d* y = chunk;
  if (hq) {
    ActiveKernels().decimatePairs(reinterpret_cast<const __m128d*>(st.history), st.historyEnd, n, w.decimated,
                                  st.decimatorLayout);
    st.historyEnd += 2 * n;
    y = w.decimated;
  }
  if (s.monitor >= 2) SelectMonitor(s.monitor, y, n);
  if (dither != nullptr)
    WriteRequantised(y, n, w, settled, s.trimTarget, outLeft, outRight);
  else
    WriteFloat(y, n, w, settled, s.trimTarget, outLeft, outRight);
}

}  // namespace kv
