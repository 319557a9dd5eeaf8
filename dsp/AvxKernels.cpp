// The AVX kernels, built with -mavx (never -mfma) and -ffp-contract=off: the
// sections are the SSE2 source compiled again, three-operand instructions
// sparing its register copies; the decimator holds two consecutive outputs
// in one 256-bit register.
#define KV_INSTRUCTION_SET avx
#include <immintrin.h>

#include "dsp/HalfBand.h"
#include "dsp/StereoSections.h"

namespace kv {

void RunSectionsOnPairsAvx(const PairSection* sections, int count, __m128d* z, uint32_t n) {
  RunSectionsOnPairs(sections, count, z, n);
}

namespace {

constexpr uint32_t kBlock = 256;  // outputs per split of the history

// Taps as broadcast quadruples, outermost pair first, then the centre tap.
// Made per call: nothing in this file may run before the processor is known
// to have AVX, static initialisers included.
struct QuadTaps {
  __m256d side[kHalfBandPairs];
  __m256d centre;
};

// Outputs i .. i + 2 kQuads - 1 of the split history, two per register:
// pair k adds the entries at distance 2k from the window's ends, even[i + k]
// and even[133 + i - k]; the centre tap takes odd[i + 66]. Each lane forms
// its sum as the ring does: from 0.0, outermost pair first, then the centre.
// Three registers at once, so that the sums' additions overlap (four would
// spill on 32-bit x86).
template <int kQuads>
inline void Outputs(const QuadTaps& taps, const __m128d* even, const __m128d* odd, uint32_t i, double* out) {
  __m256d sum[kQuads];
#pragma GCC unroll 4
  for (int q = 0; q < kQuads; ++q) sum[q] = _mm256_setzero_pd();
  for (int k = 0; k < kHalfBandPairs; ++k) {
    const double* older = reinterpret_cast<const double*>(even + i + k);
    const double* newer = reinterpret_cast<const double*>(even + i + 133 - k);
#pragma GCC unroll 4
    for (int q = 0; q < kQuads; ++q)
      sum[q] = _mm256_add_pd(sum[q], _mm256_mul_pd(_mm256_add_pd(_mm256_loadu_pd(older + 4 * q), _mm256_loadu_pd(newer + 4 * q)), taps.side[k]));
  }
  const double* centre = reinterpret_cast<const double*>(odd + i + 66);
#pragma GCC unroll 4
  for (int q = 0; q < kQuads; ++q)
    _mm256_storeu_pd(out + 4 * q, _mm256_add_pd(sum[q], _mm256_mul_pd(_mm256_loadu_pd(centre + 4 * q), taps.centre)));
}

}  // namespace

void DecimatePairsAvx(const __m128d* z, uint32_t newest, uint32_t count, __m128d* out) {
  // Per block, the window entries split by parity: the tap pairs of every
  // output lie at even distances from its oldest entry, its centre at an odd
  // one, so consecutive outputs find theirs side by side.
  alignas(32) __m128d even[kBlock + kHalfBandCentre + 1], odd[kBlock + kHalfBandPairs];
  QuadTaps taps;
  for (int k = 0; k < kHalfBandPairs; ++k) taps.side[k] = _mm256_set1_pd(kHalfBandSide[kHalfBandPairs - 1 - k]);
  taps.centre = _mm256_set1_pd(kHalfBandCentreTap);
  for (uint32_t done = 0; done < count; done += kBlock) {
    const uint32_t n = count - done < kBlock ? count - done : kBlock;
    const __m128d* oldest = z + newest + 2 * done - (kHalfBandTaps - 1);
    for (uint32_t m = 0; m < n + kHalfBandCentre; ++m) even[m] = oldest[2 * m];
    for (uint32_t m = 0; m < n + kHalfBandPairs - 1; ++m) odd[m] = oldest[2 * m + 1];
    double* o = reinterpret_cast<double*>(out + done);
    uint32_t i = 0;
    for (; i + 6 <= n; i += 6) Outputs<3>(taps, even, odd, i, o + 2 * i);
    for (; i + 2 <= n; i += 2) Outputs<1>(taps, even, odd, i, o + 2 * i);
    if (i < n) {
      // The last single output: the same sums on one pair.
      __m128d sum = _mm_setzero_pd();
      for (int k = 0; k < kHalfBandPairs; ++k)
        sum = _mm_add_pd(sum, _mm_mul_pd(_mm_add_pd(even[i + k], even[133 + i - k]), _mm256_castpd256_pd128(taps.side[k])));
      out[done + i] = _mm_add_pd(sum, _mm_mul_pd(odd[i + 66], _mm256_castpd256_pd128(taps.centre)));
    }
  }
}

}  // namespace kv
