// The AVX-512 half-band decimator, built with -mavx512f (never -mfma) and
// -ffp-contract=off: four consecutive outputs in one 512-bit register, the
// same sums as the SSE2 and AVX ones in the same order.
// The compiler's own intrinsics start some results from a placeholder it
// then calls uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include "dsp/HalfBand.h"
#include "dsp/HalfBandDecimator.h"
#include "dsp/ProcessState.h"

namespace kv {
namespace {

constexpr int kMostSums = 6;    // sums in registers at once: twenty-four outputs
constexpr uint32_t kWidth = 4;  // outputs per register, even entries per laid-out entry

// 4 kSums consecutive outputs, four per register. quads[m] holds the even
// entries m .. m + 3 counted from the first output's oldest entry: pair k of
// output j adds the even entries j + k and j + 133 - k, so each register's
// two loads are single aligned ones. Each lane forms its sum as the ring
// does: from 0.0, outermost pair first (side tap 66 down to 0), then the
// centre tap on the odd entry `centre` (and two, four and six entries on for
// the register's other outputs, taken from two loads). The registers are
// named, not allocated: six sums, the tap and one temporary are the eight
// that 32-bit x86 has.
template <int kSums>
inline void Outputs(const __m512d* quads, const __m128d* centre, double* out) {
  static_assert(kSums >= 1 && kSums <= kMostSums, "the sums live in zmm0..zmm5");
  const __m512d* older = quads;
  const __m512d* newer = quads + kHalfBandCentre;
  const double* tap = kHalfBandSide + kHalfBandPairs - 1;
  const double centreTap = kHalfBandCentreTap;
  asm volatile(
      ".irp q,0,1,2,3,4,5\n\t"
      ".if \\q < %c[sums]\n\t"
      "vpxorq %%zmm\\q, %%zmm\\q, %%zmm\\q\n\t"
      ".endif\n\t"
      ".endr\n\t"
      "1:\n\t"
      "vbroadcastsd (%[tap]), %%zmm7\n\t"
      ".irp q,0,1,2,3,4,5\n\t"
      ".if \\q < %c[sums]\n\t"
      "vmovapd 256*\\q(%[older]), %%zmm6\n\t"
      "vaddpd 256*\\q(%[newer]), %%zmm6, %%zmm6\n\t"
      "vmulpd %%zmm7, %%zmm6, %%zmm6\n\t"
      "vaddpd %%zmm6, %%zmm\\q, %%zmm\\q\n\t"
      ".endif\n\t"
      ".endr\n\t"
      "add $64, %[older]\n\t"
      "sub $64, %[newer]\n\t"
      "sub $8, %[tap]\n\t"
      "cmp %[newer], %[older]\n\t"  // pair k < 67 while the older entry is below the newer
      "jb 1b\n\t"
      "vbroadcastsd %[centreTap], %%zmm7\n\t"
      "mov %[centre], %[newer]\n\t"
      "mov %[out], %[older]\n\t"
      // Entries centre .. centre + 7 of the register's outputs; the even ones are theirs.
      ".irp q,0,1,2,3,4,5\n\t"
      ".if \\q < %c[sums]\n\t"
      "vmovupd 128*\\q(%[newer]), %%zmm6\n\t"
      "vshuff64x2 $0x88, 128*\\q+64(%[newer]), %%zmm6, %%zmm6\n\t"
      "vmulpd %%zmm7, %%zmm6, %%zmm6\n\t"
      "vaddpd %%zmm6, %%zmm\\q, %%zmm\\q\n\t"
      "vmovupd %%zmm\\q, 64*\\q(%[older])\n\t"
      ".endif\n\t"
      ".endr\n\t"
      : [older] "+r"(older), [newer] "+r"(newer), [tap] "+r"(tap)
      : [centre] "m"(centre), [out] "m"(out), [centreTap] "m"(centreTap), [sums] "n"(kSums)
      : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "memory", "cc");
}

// The last `sums` (1 .. kMostSums - 1) registers of outputs in a block.
inline void LastOutputs(int sums, const __m512d* quads, const __m128d* centre, double* out) {
  switch (sums) {
    case 1: Outputs<1>(quads, centre, out); break;
    case 2: Outputs<2>(quads, centre, out); break;
    case 3: Outputs<3>(quads, centre, out); break;
    case 4: Outputs<4>(quads, centre, out); break;
    case 5: Outputs<5>(quads, centre, out); break;
    default: break;
  }
}

}  // namespace

void DecimatePairsAvx512(const __m128d* line, uint32_t newest, uint32_t count, __m128d* out, DecimatorLayout& layout) {
  // The window's even entries each with the next three: the tap pairs of
  // every output lie at even distances from its oldest entry, so four
  // consecutive outputs find theirs in one aligned 512-bit load. Laid out
  // once per entry of the line, the first call after a move all at once.
  const uint32_t oldest = newest - (kHalfBandTaps - 1);
  const uint32_t base = oldest % 2, first = oldest / 2;
  if (layout.width != kWidth || base != layout.base || first < layout.begin || first > layout.end) {
    layout.width = kWidth;
    layout.base = base;
    layout.begin = layout.end = first;
  }
  const uint32_t whole = count / kWidth * kWidth;  // outputs in whole registers
  __m512d* const quads = reinterpret_cast<__m512d*>(layout.lanes);
  if (whole > 0) {
    // The last register's pairs reach its newest entry.
    const uint32_t need = first + whole - kWidth + kHalfBandCentre + 1;
    for (uint32_t j = layout.end; j < need; ++j) {
      const __m128d* e = line + base + 2 * j;
      const __m256d low = _mm256_insertf128_pd(_mm256_castpd128_pd256(e[0]), e[2], 1);
      const __m256d high = _mm256_insertf128_pd(_mm256_castpd128_pd256(e[4]), e[6], 1);
      quads[j] = _mm512_insertf64x4(_mm512_castpd256_pd512(low), high, 1);
    }
    if (need > layout.end) layout.end = need;
  }

  const __m512d* const window = quads + first;
  const __m128d* const w0 = line + oldest;
  double* const o = reinterpret_cast<double*>(out);
  uint32_t i = 0;
  for (; i + kWidth * kMostSums <= whole; i += kWidth * kMostSums)
    Outputs<kMostSums>(window + i, w0 + 2 * i + kHalfBandCentre, o + 2 * i);
  if (i < whole) {
    const uint32_t sums = (whole - i) / kWidth;
    LastOutputs(static_cast<int>(sums), window + i, w0 + 2 * i + kHalfBandCentre, o + 2 * i);
    i = whole;
  }
  _mm256_zeroupper();
  // The last one to three outputs, which lay out nothing.
  if (i < count) DecimatePairs(line, newest + 2 * i, count - i, out + i, layout);
}

}  // namespace kv
