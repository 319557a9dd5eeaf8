// The AVX-512 kernels, built with -mavx512f (never -mfma) and
// -ffp-contract=off: the sections of a series four to a 512-bit register;
// the decimator four outputs to one (dsp/Avx512Decimator.cpp); the
// requantisation and the float channels' frames four.
#define KV_INSTRUCTION_SET avx512
// The compiler's own intrinsics start some results from a placeholder it
// then calls uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include <cfloat>

#include "dsp/FloatFrames.h"
#include "dsp/HalfBandDecimator.h"
#include "dsp/SampleConversion.h"
#include "dsp/WideFloatFrames.h"
#include "dsp/WideRequantisation.h"
#include "dsp/WideSeries.h"

namespace kv {
namespace {

struct Zmm {
  using V = __m512d;
  static constexpr int kPairs = 4;
  static V Load(const double* p) { return _mm512_load_pd(p); }
  static V Broadcast(double v) { return _mm512_set1_pd(v); }
  static V Add(V a, V b) { return _mm512_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
  // The top pair of `below`, then own's pairs 0..2.
  static V Align(V own, V below) {
    return _mm512_castsi512_pd(_mm512_alignr_epi64(_mm512_castpd_si512(own), _mm512_castpd_si512(below), 6));
  }
  static V ShiftIn(V own, __m128d in) { return Align(own, _mm512_castps_pd(_mm512_broadcast_f32x4(_mm_castpd_ps(in)))); }
  static V ShiftFrom(V own, V before) { return Align(own, before); }
  template <int l>
  static __m128d PairAt(V v) {
    if (l == 0) return _mm512_castpd512_pd128(v);
    return _mm_castps_pd(_mm512_extractf32x4_ps(_mm512_castpd_ps(v), l));
  }
  static V Put(V v, int l, __m128d p) {
    const __mmask16 pair = static_cast<__mmask16>(0xF << (4 * l));
    return _mm512_castps_pd(_mm512_mask_broadcast_f32x4(_mm512_castpd_ps(v), pair, _mm_castpd_ps(p)));
  }
  static __m128d Take(V v, int l) {
    switch (l) {
      case 0: return PairAt<0>(v);
      case 1: return PairAt<1>(v);
      case 2: return PairAt<2>(v);
      default: return PairAt<3>(v);
    }
  }
};

// Four registers of sections in flight on x86-64, where thirty-two hold
// their states; two on 32-bit x86, part of their state then on the stack.
#if defined(__x86_64__)
constexpr int kLongest = 16;
#else
constexpr int kLongest = 8;
#endif

// Below this many passes the sections that lag one sample each run faster:
// a series here runs as many steps beyond its span as its last section lags.
constexpr uint32_t kShortSpan = 64;

constexpr WideSeriesTable<Zmm, kLongest> kSeries;

// Four frames to a 512-bit register, for the requantisation and the float
// channels: the bitwise operations on doubles and their comparisons as
// AVX-512F has them.
struct FrameQuads {
  using V = __m512d;
  static constexpr uint32_t kFrames = 4;
  static V Frames(const __m128d* y) { return _mm512_loadu_pd(y); }
  static V Dither(const uint32_t* draws) {
    const __m256i fresh = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(draws + 2));
    const __m256i previous = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(draws));
    return _mm512_add_pd(_mm512_cvtepi32_pd(_mm256_sub_epi32(fresh, previous)), _mm512_set1_pd(0.5));
  }
  static V Broadcast(double v) { return _mm512_set1_pd(v); }
  static V Add(V a, V b) { return _mm512_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
  static V Max(V a, V b) { return _mm512_max_pd(a, b); }
  static V Abs(V x) { return _mm512_abs_pd(x); }
  static V SignOf(V x) {
    return _mm512_castsi512_pd(_mm512_and_epi64(_mm512_castpd_si512(x), _mm512_set1_epi64(INT64_MIN)));
  }
  static V Or(V a, V b) { return _mm512_castsi512_pd(_mm512_or_epi64(_mm512_castpd_si512(a), _mm512_castpd_si512(b))); }
  static V OneWhereLess(V a, V b) {
    return _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(a, b, _CMP_LT_OS), _mm512_set1_pd(1.0));
  }
  static void Store(V v, int32_t* out) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_cvtpd_epi32(v)); }
  static bool AllBelow(V v, double limit) { return _mm512_cmp_pd_mask(v, _mm512_set1_pd(limit), _CMP_NLT_US) == 0; }

  // For the float channels.
  static V Load(const __m128d* y) { return _mm512_loadu_pd(y); }
  static void Store(V v, __m128d* z) { _mm512_storeu_pd(z, v); }
  static V Channel(const float* x) { return _mm512_cvtps_pd(_mm256_loadu_ps(x)); }
  static void StoreChannel(V v, float* x) { _mm256_storeu_ps(x, _mm512_cvtpd_ps(v)); }
  static void Interleave(V l, V r, V& first, V& second) {
    first = _mm512_permutex2var_pd(l, _mm512_setr_epi64(0, 8, 1, 9, 2, 10, 3, 11), r);
    second = _mm512_permutex2var_pd(l, _mm512_setr_epi64(4, 12, 5, 13, 6, 14, 7, 15), r);
  }
  static void Deinterleave(V first, V second, V& l, V& r) {
    l = _mm512_permutex2var_pd(first, _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14), second);
    r = _mm512_permutex2var_pd(first, _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15), second);
  }
  static void Spread(V v, __m128d* z) {
    const __mmask8 pairs02 = 0x33;  // lane pairs 0 and 2; 1 and 3 zero
    Store(_mm512_maskz_permutexvar_pd(pairs02, _mm512_setr_epi64(0, 1, 0, 0, 2, 3, 0, 0), v), z);
    Store(_mm512_maskz_permutexvar_pd(pairs02, _mm512_setr_epi64(4, 5, 0, 0, 6, 7, 0, 0), v), z + 4);
  }
  static V KeepFinite(V v) {
    return _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(Abs(v), _mm512_set1_pd(DBL_MAX), _CMP_LE_OS), v);
  }
};

bool RunsAvx512(const CpuFeatures& f) { return f.avx512f; }

}  // namespace

void RequantisePairsAvx512(const __m128d* y, uint32_t n, const double* trims, const double& trim, const uint32_t* draws,
                           int32_t* out) {
  RequantiseWide<FrameQuads>(y, n, trims, trim, draws, out);
}

void ReadFloatFramesAvx512(const float* l, const float* r, uint32_t n, __m128d* z, uint32_t step) {
  ReadFloatFramesWide<FrameQuads>(l, r, n, z, step);
}

void StoreFloatFramesAvx512(const __m128d* y, uint32_t n, const double& factor, float* l, float* r) {
  StoreFloatFramesWide<FrameQuads>(y, n, factor, l, r);
}

extern const Kernels kAvx512Kernels{
    "AVX-512",  kSeries.entries,      &EvenSeriesLength<kLongest>, kSeriesKernels,         &NextSeriesLength,
    kShortSpan, &DecimatePairsAvx512, &RequantisePairsAvx512,      &ReadFloatFramesAvx512, &StoreFloatFramesAvx512,
    &RunsAvx512};

}  // namespace kv
