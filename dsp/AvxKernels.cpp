// The AVX kernels, built with -mavx (never -mfma) and -ffp-contract=off: the
// sections are the SSE2 source compiled again, three-operand instructions
// sparing its register copies; the decimator holds two consecutive outputs
// in one 256-bit register, the requantisation and the float channels' frames
// two.
#define KV_INSTRUCTION_SET avx
#include <immintrin.h>

#include <cfloat>

#include "dsp/FloatFrames.h"
#include "dsp/HalfBand.h"
#include "dsp/HalfBandDecimator.h"
#include "dsp/StereoSections.h"
#include "dsp/WideFloatFrames.h"
#include "dsp/WideRequantisation.h"

namespace kv {
namespace {

constexpr int kMostSums = 6;  // sums in registers at once: twelve outputs

// 2 kSums consecutive outputs, two per register. pairs[m] holds the even
// entries m and m + 1 counted from the first output's oldest entry: pair k of
// output j adds the even entries j + k and j + 133 - k, so each register's
// two loads are single aligned ones. Each lane forms its sum as the ring
// does: from 0.0, outermost pair first (side tap 66 down to 0), then the
// centre tap on the odd entry `centre` (and two entries on for the second
// output of a register). The registers are named, not allocated: six sums,
// the tap and one temporary are the eight that 32-bit x86 has.
template <int kSums>
inline void Outputs(const __m256d* pairs, const __m128d* centre, double* out) {
  static_assert(kSums >= 1 && kSums <= kMostSums, "the sums live in ymm0..ymm5");
  const __m256d* older = pairs;
  const __m256d* newer = pairs + kHalfBandCentre;
  const double* tap = kHalfBandSide + kHalfBandPairs - 1;
  const double centreTap = kHalfBandCentreTap;
  asm volatile(
      ".irp q,0,1,2,3,4,5\n\t"
      ".if \\q < %c[sums]\n\t"
      "vxorpd %%ymm\\q, %%ymm\\q, %%ymm\\q\n\t"
      ".endif\n\t"
      ".endr\n\t"
      "1:\n\t"
      "vbroadcastsd (%[tap]), %%ymm7\n\t"
      ".irp q,0,1,2,3,4,5\n\t"
      ".if \\q < %c[sums]\n\t"
      "vmovapd 64*\\q(%[older]), %%ymm6\n\t"
      "vaddpd 64*\\q(%[newer]), %%ymm6, %%ymm6\n\t"
      "vmulpd %%ymm7, %%ymm6, %%ymm6\n\t"
      "vaddpd %%ymm6, %%ymm\\q, %%ymm\\q\n\t"
      ".endif\n\t"
      ".endr\n\t"
      "add $32, %[older]\n\t"
      "sub $32, %[newer]\n\t"
      "sub $8, %[tap]\n\t"
      "cmp %[newer], %[older]\n\t"  // pair k < 67 while the older entry is below the newer
      "jb 1b\n\t"
      "vbroadcastsd %[centreTap], %%ymm7\n\t"
      "mov %[centre], %[newer]\n\t"
      "mov %[out], %[older]\n\t"
      ".irp q,0,1,2,3,4,5\n\t"
      ".if \\q < %c[sums]\n\t"
      "vmovupd 64*\\q(%[newer]), %%xmm6\n\t"
      "vinsertf128 $1, 64*\\q+32(%[newer]), %%ymm6, %%ymm6\n\t"
      "vmulpd %%ymm7, %%ymm6, %%ymm6\n\t"
      "vaddpd %%ymm6, %%ymm\\q, %%ymm\\q\n\t"
      "vmovupd %%ymm\\q, 32*\\q(%[older])\n\t"
      ".endif\n\t"
      ".endr\n\t"
      : [older] "+r"(older), [newer] "+r"(newer), [tap] "+r"(tap)
      : [centre] "m"(centre), [out] "m"(out), [centreTap] "m"(centreTap), [sums] "n"(kSums)
      : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "memory", "cc");
}

// The last `sums` (1 .. kMostSums - 1) registers of outputs in a block.
inline void LastOutputs(int sums, const __m256d* pairs, const __m128d* centre, double* out) {
  switch (sums) {
    case 1: Outputs<1>(pairs, centre, out); break;
    case 2: Outputs<2>(pairs, centre, out); break;
    case 3: Outputs<3>(pairs, centre, out); break;
    case 4: Outputs<4>(pairs, centre, out); break;
    case 5: Outputs<5>(pairs, centre, out); break;
    default: break;
  }
}

}  // namespace

void DecimatePairsAvx(const __m128d* line, uint32_t newest, uint32_t count, __m128d* out, DecimatorLayout& layout) {
  // The window's even entries side by side with their next: the tap pairs
  // of every output lie at even distances from its oldest entry, so two
  // consecutive outputs find theirs in one aligned 256-bit load. Laid out
  // once per entry of the line, the first call after a move all at once.
  const uint32_t oldest = newest - (kHalfBandTaps - 1);
  const uint32_t base = oldest % 2, first = oldest / 2;
  if (layout.width != 2 || base != layout.base || first < layout.begin || first > layout.end) {
    layout.width = 2;
    layout.base = base;
    layout.begin = layout.end = first;
  }
  // The last output's pairs reach its newest entry.
  const uint32_t need = first + count + kHalfBandCentre - 1;
  __m256d* const pairs = reinterpret_cast<__m256d*>(layout.lanes);
  for (uint32_t j = layout.end; j < need; ++j)
    pairs[j] = _mm256_insertf128_pd(_mm256_castpd128_pd256(line[base + 2 * j]), line[base + 2 * j + 2], 1);
  if (need > layout.end) layout.end = need;

  const __m256d* const window = pairs + first;
  const __m128d* const w0 = line + oldest;
  double* const o = reinterpret_cast<double*>(out);
  uint32_t i = 0;
  for (; i + 2 * kMostSums <= count; i += 2 * kMostSums) Outputs<kMostSums>(window + i, w0 + 2 * i + kHalfBandCentre, o + 2 * i);
  if (i + 2 <= count) {
    const uint32_t sums = (count - i) / 2;
    LastOutputs(static_cast<int>(sums), window + i, w0 + 2 * i + kHalfBandCentre, o + 2 * i);
    i += 2 * sums;
  }
  if (i < count) {
    // The last single output: the same sums on one pair.
    const __m128d* w = w0 + 2 * i;
    __m128d sum = _mm_setzero_pd();
    for (int k = 0; k < kHalfBandPairs; ++k)
      sum = _mm_add_pd(sum, _mm_mul_pd(_mm_add_pd(w[2 * k], w[kHalfBandTaps - 1 - 2 * k]), _mm_set1_pd(kHalfBandSide[kHalfBandPairs - 1 - k])));
    out[i] = _mm_add_pd(sum, _mm_mul_pd(w[kHalfBandCentre], _mm_set1_pd(kHalfBandCentreTap)));
  }
  _mm256_zeroupper();
}

namespace {

// Two frames to a 256-bit register, for the requantisation and the float
// channels.
struct FramePairs {
  using V = __m256d;
  static constexpr uint32_t kFrames = 2;
  static V Frames(const __m128d* y) { return _mm256_loadu_pd(reinterpret_cast<const double*>(y)); }
  static V Dither(const uint32_t* draws) {
    const __m128i fresh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(draws + 2));
    const __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(draws));
    return _mm256_add_pd(_mm256_cvtepi32_pd(_mm_sub_epi32(fresh, previous)), _mm256_set1_pd(0.5));
  }
  static V Broadcast(double v) { return _mm256_set1_pd(v); }
  static V Add(V a, V b) { return _mm256_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V Max(V a, V b) { return _mm256_max_pd(a, b); }
  static V Abs(V x) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x); }
  static V SignOf(V x) { return _mm256_and_pd(x, _mm256_set1_pd(-0.0)); }
  static V Or(V a, V b) { return _mm256_or_pd(a, b); }
  static V OneWhereLess(V a, V b) { return _mm256_and_pd(_mm256_cmp_pd(a, b, _CMP_LT_OS), _mm256_set1_pd(1.0)); }
  static void Store(V v, int32_t* out) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_cvtpd_epi32(v)); }
  static bool AllBelow(V v, double limit) {
    return _mm256_movemask_pd(_mm256_cmp_pd(v, _mm256_set1_pd(limit), _CMP_NLT_US)) == 0;
  }

  // For the float channels.
  static V Load(const __m128d* y) { return _mm256_loadu_pd(reinterpret_cast<const double*>(y)); }
  static void Store(V v, __m128d* z) { _mm256_storeu_pd(reinterpret_cast<double*>(z), v); }
  static V Channel(const float* x) { return _mm256_cvtps_pd(_mm_loadu_ps(x)); }
  static void StoreChannel(V v, float* x) { _mm_storeu_ps(x, _mm256_cvtpd_ps(v)); }
  static void Interleave(V l, V r, V& first, V& second) {
    const V even = _mm256_unpacklo_pd(l, r), odd = _mm256_unpackhi_pd(l, r);
    first = _mm256_permute2f128_pd(even, odd, 0x20), second = _mm256_permute2f128_pd(even, odd, 0x31);
  }
  static void Deinterleave(V first, V second, V& l, V& r) {
    const V even = _mm256_permute2f128_pd(first, second, 0x20), odd = _mm256_permute2f128_pd(first, second, 0x31);
    l = _mm256_unpacklo_pd(even, odd), r = _mm256_unpackhi_pd(even, odd);
  }
  static void Spread(V v, __m128d* z) {
    const V zero = _mm256_setzero_pd();
    Store(_mm256_permute2f128_pd(v, zero, 0x20), z);
    Store(_mm256_permute2f128_pd(v, zero, 0x31), z + 2);
  }
  static V KeepFinite(V v) { return _mm256_and_pd(v, _mm256_cmp_pd(Abs(v), _mm256_set1_pd(DBL_MAX), _CMP_LE_OS)); }
};

bool RunsAvx(const CpuFeatures& f) { return f.avx; }

}  // namespace

void RequantisePairsAvx(const __m128d* y, uint32_t n, const double* trims, const double& trim, const uint32_t* draws,
                        int32_t* out) {
  RequantiseWide<FramePairs>(y, n, trims, trim, draws, out);
}

void ReadFloatFramesAvx(const float* l, const float* r, uint32_t n, __m128d* z, uint32_t step) {
  ReadFloatFramesWide<FramePairs>(l, r, n, z, step);
}

void StoreFloatFramesAvx(const __m128d* y, uint32_t n, const double& factor, float* l, float* r) {
  StoreFloatFramesWide<FramePairs>(y, n, factor, l, r);
}

extern const Kernels kAvxKernels{
    "AVX",   kSeriesKernels,    &NextSeriesLength,   kSeriesKernels,      &NextSeriesLength,
    0,       &DecimatePairsAvx, &RequantisePairsAvx, &ReadFloatFramesAvx, &StoreFloatFramesAvx,
    &RunsAvx};

}  // namespace kv
