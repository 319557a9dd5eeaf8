// The AVX2 kernels, built with -mavx2 (never -mfma) and -ffp-contract=off:
// the sections of a series two to a 256-bit register; the AVX decimator,
// requantisation and float channels' frames.
#define KV_INSTRUCTION_SET avx2
#include <immintrin.h>

#include "dsp/FloatFrames.h"
#include "dsp/HalfBandDecimator.h"
#include "dsp/SampleConversion.h"
#include "dsp/WideSeries.h"

namespace kv {
namespace {

struct Ymm {
  using V = __m256d;
  static constexpr int kPairs = 2;
  static V Load(const double* p) { return _mm256_load_pd(p); }
  static V Broadcast(double v) { return _mm256_set1_pd(v); }
  static V Add(V a, V b) { return _mm256_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V ShiftIn(V own, __m128d in) {
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(in), _mm256_castpd256_pd128(own), 1);
  }
  static V ShiftFrom(V own, V before) { return _mm256_permute2f128_pd(own, before, 0x03); }
  template <int l>
  static __m128d PairAt(V v) {
    return l == 0 ? _mm256_castpd256_pd128(v) : _mm256_extractf128_pd(v, 1);
  }
  static V Put(V v, int l, __m128d p) { return l == 0 ? _mm256_insertf128_pd(v, p, 0) : _mm256_insertf128_pd(v, p, 1); }
  static __m128d Take(V v, int l) { return l == 0 ? PairAt<0>(v) : PairAt<1>(v); }
};

// Three registers of sections in flight on x86-64, where sixteen hold their
// states; two on 32-bit x86, part of their state then on the stack.
#if defined(__x86_64__)
constexpr int kLongest = 6;
#else
constexpr int kLongest = 4;
#endif

// Below this many passes the sections that lag one sample each run faster:
// a series here runs as many steps beyond its span as its last section lags.
constexpr uint32_t kShortSpan = 128;

constexpr WideSeriesTable<Ymm, kLongest> kSeries;

bool RunsAvx2(const CpuFeatures& f) { return f.avx2; }

}  // namespace

extern const Kernels kAvx2Kernels{
    "AVX2",     kSeries.entries,   &EvenSeriesLength<kLongest>, kSeriesKernels,      &NextSeriesLength,
    kShortSpan, &DecimatePairsAvx, &RequantisePairsAvx,         &ReadFloatFramesAvx, &StoreFloatFramesAvx,
    &RunsAvx2};

}  // namespace kv
