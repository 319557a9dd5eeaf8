#include "dsp/HalfBandDecimator.h"

#include "dsp/HalfBand.h"

namespace kv {
namespace {

// Taps as lane pairs: side[k] multiplies the pair at distance 2k from the
// window's ends, that is h[266 - 2k]; the centre's follows the last.
struct alignas(16) PairTaps {
  __m128d side[kHalfBandPairs];
  __m128d centre;
  PairTaps() {
    for (int k = 0; k < kHalfBandPairs; ++k) side[k] = _mm_set1_pd(kHalfBandSide[kHalfBandPairs - 1 - k]);
    centre = _mm_set1_pd(kHalfBandCentreTap);
  }
};

constexpr int kMostSums = 6;  // outputs at a time: six sums, the tap and a temporary are the eight xmm registers

// One tap for every sum: tap k + U of the side table, pair k + U of each
// window, k the taps the pointers have passed.
#define KV_TAP_STEP(U)                                     \
  "movapd 16*" U "(%[tap]), %%xmm7\n\t"                    \
  ".irp q,0,1,2,3,4,5\n\t"                                 \
  ".if \\q < %c[sums]\n\t"                                 \
  "movapd 32*\\q+32*" U "(%[older]), %%xmm6\n\t"           \
  "addpd 32*\\q-32*" U "(%[newer]), %%xmm6\n\t"            \
  "mulpd %%xmm7, %%xmm6\n\t"                               \
  "addpd %%xmm6, %%xmm\\q\n\t"                             \
  ".endif\n\t"                                             \
  ".endr\n\t"

// kSums consecutive outputs, output j's window starting at oldest + 2 j: sum
// j adds its pairs as the ring does, from 0.0, outermost first, then the
// centre tap. Each tap is loaded once for all the sums; the registers are
// named, not allocated, so that nothing spills on 32-bit x86. The first tap
// by itself, then the other 66 six a turn.
template <int kSums>
inline void Outputs(const __m128d* oldest, const PairTaps& taps, __m128d* out) {
  static_assert(kSums >= 1 && kSums <= kMostSums, "the sums live in xmm0..xmm5");
  static_assert(kHalfBandPairs == 1 + 6 * 11, "the first tap, then six a turn");
  const __m128d* older = oldest;
  const __m128d* newer = oldest + (kHalfBandTaps - 1);
  const __m128d* tap = taps.side;
  asm volatile(
      ".irp q,0,1,2,3,4,5\n\t"
      ".if \\q < %c[sums]\n\t"
      "xorpd %%xmm\\q, %%xmm\\q\n\t"
      ".endif\n\t"
      ".endr\n\t"
      KV_TAP_STEP("0")
      "add $32, %[older]\n\t"
      "sub $32, %[newer]\n\t"
      "add $16, %[tap]\n\t"
      "1:\n\t"
      KV_TAP_STEP("0") KV_TAP_STEP("1") KV_TAP_STEP("2") KV_TAP_STEP("3") KV_TAP_STEP("4") KV_TAP_STEP("5")
      "add $192, %[older]\n\t"
      "sub $192, %[newer]\n\t"
      "add $96, %[tap]\n\t"
      "cmp %[newer], %[older]\n\t"  // taps left while the older entry is below the newer
      "jb 1b\n\t"
      // The tap is now the centre's, and the centre entry the one before the older.
      "movapd (%[tap]), %%xmm7\n\t"
      "mov %[out], %[newer]\n\t"
      ".irp q,0,1,2,3,4,5\n\t"
      ".if \\q < %c[sums]\n\t"
      "movapd 32*\\q-16(%[older]), %%xmm6\n\t"
      "mulpd %%xmm7, %%xmm6\n\t"
      "addpd %%xmm6, %%xmm\\q\n\t"
      "movapd %%xmm\\q, 16*\\q(%[newer])\n\t"
      ".endif\n\t"
      ".endr\n\t"
      : [older] "+r"(older), [newer] "+r"(newer), [tap] "+r"(tap)
      : [out] "m"(out), [sums] "n"(kSums)
      : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "memory", "cc");
}

#undef KV_TAP_STEP

}  // namespace

void DecimatePairs(const __m128d* z, uint32_t newest, uint32_t count, __m128d* out, DecimatorLayout&) {
  const __m128d* oldest = z + newest - (kHalfBandTaps - 1);
  // On the stack beside the outputs, not at a fixed address: the outputs'
  // stores would alias the taps' loads (the same address bits below 4 KB)
  // wherever the stack happens to lie, and stall each of them.
  const PairTaps taps;
  uint32_t i = 0;
  for (; i + kMostSums <= count; i += kMostSums) Outputs<kMostSums>(oldest + 2 * i, taps, out + i);
  switch (count - i) {
    case 1: Outputs<1>(oldest + 2 * i, taps, out + i); break;
    case 2: Outputs<2>(oldest + 2 * i, taps, out + i); break;
    case 3: Outputs<3>(oldest + 2 * i, taps, out + i); break;
    case 4: Outputs<4>(oldest + 2 * i, taps, out + i); break;
    case 5: Outputs<5>(oldest + 2 * i, taps, out + i); break;
    default: break;
  }
}

}  // namespace kv
