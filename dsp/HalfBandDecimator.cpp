#include "dsp/HalfBandDecimator.h"

#include "dsp/HalfBand.h"

namespace kv {
namespace {

// Taps as lane pairs: side[k] multiplies the pair at distance 2k from the
// window's ends, that is h[266 - 2k].
struct alignas(16) PairTaps {
  __m128d side[kHalfBandPairs];
  __m128d centre;
  PairTaps() {
    for (int k = 0; k < kHalfBandPairs; ++k) side[k] = _mm_set1_pd(kHalfBandSide[kHalfBandPairs - 1 - k]);
    centre = _mm_set1_pd(kHalfBandCentreTap);
  }
};

constexpr int kSpan = kHalfBandTaps - 1;  // from the oldest entry to the newest
static_assert(kHalfBandPairs == 67 && kHalfBandCentre == 133, "the assembly below spells out the taps");

// One tap pair for the output whose window starts OLDEST bytes after p and
// ends NEWEST bytes after q; the assembler repeats it for kv_k = 0..66, so
// the whole sum runs without loop overhead or index arithmetic.
#define KV_TAP(SUM, TEMP, OLDEST, NEWEST)              \
  "movapd " OLDEST "+kv_k*32(%[p]), %[" TEMP "]\n\t"   \
  "addpd " NEWEST "-kv_k*32(%[q]), %[" TEMP "]\n\t"    \
  "mulpd kv_k*16(%[h]), %[" TEMP "]\n\t"               \
  "addpd %[" TEMP "], %[" SUM "]\n\t"
#define KV_CENTRE(SUM, TEMP, OLDEST)                    \
  "movapd " OLDEST "+133*16(%[p]), %[" TEMP "]\n\t"     \
  "mulpd 67*16(%[h]), %[" TEMP "]\n\t"                  \
  "addpd %[" TEMP "], %[" SUM "]\n\t"

}  // namespace

void DecimatePairs(const __m128d* z, uint32_t newest, uint32_t count, __m128d* out) {
  const __m128d* q = z + newest;
  // On the stack beside the outputs, not at a fixed address: the outputs'
  // stores would alias the taps' loads (the same address bits below 4 KB)
  // wherever the stack happens to lie, and stall each of them.
  const PairTaps taps;
  const __m128d* h = taps.side;
  uint32_t i = 0;
  for (; i + 4 <= count; i += 4, q += 8, out += 4) {
    const __m128d* p = q - kSpan;
    __m128d s0, s1, s2, s3, t, u;
    asm("xorpd %[s0], %[s0]\n\t"
        "xorpd %[s1], %[s1]\n\t"
        "xorpd %[s2], %[s2]\n\t"
        "xorpd %[s3], %[s3]\n\t"
        ".set kv_k, 0\n\t"
        ".rept 67\n\t"
        KV_TAP("s0", "t", "0", "0") KV_TAP("s1", "u", "32", "32")
        KV_TAP("s2", "t", "64", "64") KV_TAP("s3", "u", "96", "96")
        ".set kv_k, kv_k+1\n\t"
        ".endr\n\t"
        KV_CENTRE("s0", "t", "0") KV_CENTRE("s1", "u", "32")
        KV_CENTRE("s2", "t", "64") KV_CENTRE("s3", "u", "96")
        : [s0] "=&x"(s0), [s1] "=&x"(s1), [s2] "=&x"(s2), [s3] "=&x"(s3), [t] "=&x"(t), [u] "=&x"(u)
        : [p] "r"(p), [q] "r"(q), [h] "r"(h)
        : "memory");
    out[0] = s0, out[1] = s1, out[2] = s2, out[3] = s3;
  }
  for (; i < count; ++i, q += 2, ++out) {
    const __m128d* p = q - kSpan;
    __m128d s, t;
    asm("xorpd %[s], %[s]\n\t"
        ".set kv_k, 0\n\t"
        ".rept 67\n\t"
        KV_TAP("s", "t", "0", "0")
        ".set kv_k, kv_k+1\n\t"
        ".endr\n\t"
        KV_CENTRE("s", "t", "0")
        : [s] "=&x"(s), [t] "=&x"(t)
        : [p] "r"(p), [q] "r"(q), [h] "r"(h)
        : "memory");
    *out = s;
  }
}

#undef KV_TAP
#undef KV_CENTRE

}  // namespace kv
