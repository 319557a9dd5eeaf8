// Second-order sections run over a whole span of samples at once, the state
// held in registers for the span. Samples are pairs of doubles: lane 0 the
// left (or mid) value, lane 1 the right (or side) value. Each sample sees
// exactly the operations of RunSection, in its order.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "dsp/FilterSection.h"
#include "dsp/ProcessingSteps.h"

namespace kv {

// The coefficients as lane pairs, in the order the section uses them.
struct alignas(16) PairCoefficients {
  __m128d b0, b1, b2, a1, a2, guard;
  explicit PairCoefficients(const DigitalCoefficients& c)
      : b0(_mm_set1_pd(c.b0)), b1(_mm_set1_pd(c.b1)), b2(_mm_set1_pd(c.b2)), a1(_mm_set1_pd(c.a1)),
        a2(_mm_set1_pd(c.a2)), guard(_mm_set1_pd(kDenormalGuard)) {}
};

// One sample of the section in assembly: input at OFFSET(p) into register E,
// the sum in ACC, the result stored back. The products whose factor dies
// here (x2, y2) are formed in place; the new state is (E, X1, ACC, Y1), and X2
// and Y2 are free. Three steps with rotated registers bring every register
// back to its role, so the loop moves no state. SUFFIX is pd for both lanes,
// sd for the low one; the compiler sees the data only through "memory".
#define KV_SECTION_STEP(MOVE, SUFFIX, OFFSET, E, ACC, X1, X2, Y1, Y2) \
  MOVE " " OFFSET "(%[p]), %[" E "]\n\t"                               \
  "movapd %[" E "], %[" ACC "]\n\t"                                    \
  "mul" SUFFIX " 0(%[c]), %[" ACC "]\n\t"                              \
  "add" SUFFIX " 80(%[c]), %[" ACC "]\n\t"                             \
  "movapd %[" X1 "], %[t]\n\t"                                         \
  "mul" SUFFIX " 16(%[c]), %[t]\n\t"                                   \
  "add" SUFFIX " %[t], %[" ACC "]\n\t"                                 \
  "mul" SUFFIX " 32(%[c]), %[" X2 "]\n\t"                              \
  "add" SUFFIX " %[" X2 "], %[" ACC "]\n\t"                            \
  "movapd %[" Y1 "], %[t]\n\t"                                         \
  "mul" SUFFIX " 48(%[c]), %[t]\n\t"                                   \
  "sub" SUFFIX " %[t], %[" ACC "]\n\t"                                 \
  "mul" SUFFIX " 64(%[c]), %[" Y2 "]\n\t"                              \
  "sub" SUFFIX " %[" Y2 "], %[" ACC "]\n\t"                            \
  MOVE " %[" ACC "], " OFFSET "(%[p])\n\t"

#define KV_SECTION_LOOP(MOVE, SUFFIX)                                   \
  "1:\n\t"                                                              \
  KV_SECTION_STEP(MOVE, SUFFIX, "0", "e", "acc", "x1", "x2", "y1", "y2") \
  KV_SECTION_STEP(MOVE, SUFFIX, "16", "x2", "y2", "e", "x1", "acc", "y1") \
  KV_SECTION_STEP(MOVE, SUFFIX, "32", "x1", "y1", "x2", "e", "y2", "acc") \
  "add $48, %[p]\n\t"                                                   \
  "cmp %[end], %[p]\n\t"                                                \
  "jne 1b\n\t"

// Runs the section over `n` pairs from z, in threes in assembly and the rest
// in C; `x1` .. `y2` hold the state in the lanes that `Wide` says.
template <bool kWide>
inline void RunSectionSpan(const DigitalCoefficients& c, __m128d& x1, __m128d& x2, __m128d& y1, __m128d& y2,
                           __m128d* z, uint32_t n) {
  const PairCoefficients k(c);
  const uint32_t threes = n / 3;
  if (threes > 0) {
    __m128d* p = z;
    __m128d* const end = z + 3 * threes;
    __m128d e, acc, t;
    if (kWide) {
      asm(KV_SECTION_LOOP("movapd", "pd")
          : [p] "+r"(p), [x1] "+x"(x1), [x2] "+x"(x2), [y1] "+x"(y1), [y2] "+x"(y2), [e] "=&x"(e),
            [acc] "=&x"(acc), [t] "=&x"(t)
          : [end] "r"(end), [c] "r"(&k)
          : "cc", "memory");
    } else {
      asm(KV_SECTION_LOOP("movsd", "sd")
          : [p] "+r"(p), [x1] "+x"(x1), [x2] "+x"(x2), [y1] "+x"(y1), [y2] "+x"(y2), [e] "=&x"(e),
            [acc] "=&x"(acc), [t] "=&x"(t)
          : [end] "r"(end), [c] "r"(&k)
          : "cc", "memory");
    }
  }
  for (uint32_t i = 3 * threes; i < n; ++i) {
    const __m128d e = kWide ? z[i] : _mm_load_sd(reinterpret_cast<const double*>(z + i));
    __m128d y = _mm_add_pd(_mm_mul_pd(e, k.b0), k.guard);
    y = _mm_add_pd(y, _mm_mul_pd(x1, k.b1));
    y = _mm_add_pd(y, _mm_mul_pd(x2, k.b2));
    y = _mm_sub_pd(y, _mm_mul_pd(y1, k.a1));
    y = _mm_sub_pd(y, _mm_mul_pd(y2, k.a2));
    if (kWide)
      z[i] = y;
    else
      _mm_store_sd(reinterpret_cast<double*>(z + i), y);
    x2 = x1, x1 = e, y2 = y1, y1 = y;
  }
}

#undef KV_SECTION_LOOP
#undef KV_SECTION_STEP

// Both lanes through the same section: lane 0 with state `a`, lane 1 with `b`.
inline void RunSectionOnPairs(const DigitalCoefficients& c, SectionState& a, SectionState& b, __m128d* z,
                              uint32_t n) {
  __m128d x1 = _mm_set_pd(b.x1, a.x1), x2 = _mm_set_pd(b.x2, a.x2);
  __m128d y1 = _mm_set_pd(b.y1, a.y1), y2 = _mm_set_pd(b.y2, a.y2);
  RunSectionSpan<true>(c, x1, x2, y1, y2, z, n);
  _mm_storel_pd(&a.x1, x1), _mm_storeh_pd(&b.x1, x1);
  _mm_storel_pd(&a.x2, x2), _mm_storeh_pd(&b.x2, x2);
  _mm_storel_pd(&a.y1, y1), _mm_storeh_pd(&b.y1, y1);
  _mm_storel_pd(&a.y2, y2), _mm_storeh_pd(&b.y2, y2);
}

// One lane through a section (`lane` 0 or 1), the other lane untouched.
inline void RunSectionOnLane(const DigitalCoefficients& c, SectionState& s, __m128d* z, uint32_t n, int lane) {
  __m128d x1 = _mm_set_sd(s.x1), x2 = _mm_set_sd(s.x2), y1 = _mm_set_sd(s.y1), y2 = _mm_set_sd(s.y2);
  RunSectionSpan<false>(c, x1, x2, y1, y2, reinterpret_cast<__m128d*>(reinterpret_cast<double*>(z) + lane), n);
  _mm_store_sd(&s.x1, x1), _mm_store_sd(&s.x2, x2), _mm_store_sd(&s.y1, y1), _mm_store_sd(&s.y2, y2);
}

// (l, r) to (mid, side) = ((l + r) * 0.5, (l - r) * 0.5), and back to
// (mid + side, mid - side); a difference is the sum with the sign flipped,
// which gives the same bits.
inline void ToMidSide(__m128d* z, uint32_t n) {
  const __m128d flipHigh = _mm_set_pd(-0.0, 0.0), half = _mm_set1_pd(0.5);
#pragma GCC unroll 4
  for (uint32_t i = 0; i < n; ++i) {
    const __m128d p = z[i];
    z[i] = _mm_mul_pd(_mm_add_pd(_mm_unpacklo_pd(p, p), _mm_xor_pd(_mm_unpackhi_pd(p, p), flipHigh)), half);
  }
}

inline void FromMidSide(__m128d* z, uint32_t n) {
  const __m128d flipHigh = _mm_set_pd(-0.0, 0.0);
#pragma GCC unroll 4
  for (uint32_t i = 0; i < n; ++i) {
    const __m128d p = z[i];
    z[i] = _mm_add_pd(_mm_unpacklo_pd(p, p), _mm_xor_pd(_mm_unpackhi_pd(p, p), flipHigh));
  }
}

}  // namespace kv
