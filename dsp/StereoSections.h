// Second-order sections run over a whole span of samples at once, the state
// held in registers for the span. Samples are pairs of doubles: lane 0 the
// left (or mid) value, lane 1 the right (or side) value. Each sample sees
// exactly the operations of RunSection, in its order.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "dsp/FilterSection.h"
#include "dsp/Kernels.h"
#include "dsp/ProcessingSteps.h"

// Compiled once per instruction set: a translation unit built for another one
// names its own (dsp/AvxKernels.cpp), so the linker never takes one
// instruction set's copy of an inline function for the other's.
#ifndef KV_INSTRUCTION_SET
#define KV_INSTRUCTION_SET sse2
#endif

namespace kv {
inline namespace KV_INSTRUCTION_SET {

// The coefficients as lane pairs, in the order the section uses them.
struct alignas(16) PairCoefficients {
  __m128d b0, b1, b2, a1, a2, guard;
  PairCoefficients() = default;
  explicit PairCoefficients(const DigitalCoefficients& c)
      : b0(_mm_set1_pd(c.b0)), b1(_mm_set1_pd(c.b1)), b2(_mm_set1_pd(c.b2)), a1(_mm_set1_pd(c.a1)),
        a2(_mm_set1_pd(c.a2)), guard(_mm_set1_pd(kDenormalGuard)) {}
};

// One step of the section on a pair (or on the low lane): exactly
// RunSection's operations in its order.
template <bool kWide>
inline __m128d SectionStep(const PairCoefficients& k, __m128d e, __m128d x1, __m128d x2, __m128d y1,
                           __m128d y2) {
  if (kWide) {
    __m128d y = _mm_add_pd(_mm_mul_pd(e, k.b0), k.guard);
    y = _mm_add_pd(y, _mm_mul_pd(x1, k.b1));
    y = _mm_add_pd(y, _mm_mul_pd(x2, k.b2));
    y = _mm_sub_pd(y, _mm_mul_pd(y1, k.a1));
    return _mm_sub_pd(y, _mm_mul_pd(y2, k.a2));
  }
  __m128d y = _mm_add_sd(_mm_mul_sd(e, k.b0), k.guard);
  y = _mm_add_sd(y, _mm_mul_sd(x1, k.b1));
  y = _mm_add_sd(y, _mm_mul_sd(x2, k.b2));
  y = _mm_sub_sd(y, _mm_mul_sd(y1, k.a1));
  return _mm_sub_sd(y, _mm_mul_sd(y2, k.a2));
}

template <bool kWide>
inline __m128d LoadLane(const __m128d* z) {
  return kWide ? *z : _mm_load_sd(reinterpret_cast<const double*>(z));
}

template <bool kWide>
inline void StoreLane(__m128d* z, __m128d v) {
  if (kWide)
    *z = v;
  else
    _mm_store_sd(reinterpret_cast<double*>(z), v);
}

// Runs the section over `n` pairs from z; `x1` .. `y2` hold the state in the
// lanes that `kWide` says, in registers for the whole span.
template <bool kWide>
inline void RunSectionSpan(const DigitalCoefficients& c, __m128d& x1, __m128d& x2, __m128d& y1, __m128d& y2,
                           __m128d* z, uint32_t n) {
  const PairCoefficients k(c);
  __m128d a = x1, b = x2, p = y1, q = y2;
  uint32_t i = 0;
  // Three samples a turn, the names rotating so no state is moved.
  for (; i + 3 <= n; i += 3) {
    const __m128d e0 = LoadLane<kWide>(z + i);
    const __m128d r0 = SectionStep<kWide>(k, e0, a, b, p, q);
    StoreLane<kWide>(z + i, r0);
    const __m128d e1 = LoadLane<kWide>(z + i + 1);
    const __m128d r1 = SectionStep<kWide>(k, e1, e0, a, r0, p);
    StoreLane<kWide>(z + i + 1, r1);
    const __m128d e2 = LoadLane<kWide>(z + i + 2);
    const __m128d r2 = SectionStep<kWide>(k, e2, e1, e0, r1, r0);
    StoreLane<kWide>(z + i + 2, r2);
    a = e2, b = e1, p = r2, q = r1;
  }
  for (; i < n; ++i) {
    const __m128d e = LoadLane<kWide>(z + i);
    const __m128d y = SectionStep<kWide>(k, e, a, b, p, q);
    StoreLane<kWide>(z + i, y);
    b = a, a = e, q = p, p = y;
  }
  x1 = a, x2 = b, y1 = p, y2 = q;
}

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

// Two sections in series over a span of n >= 3 pairs, in flight together: at
// step t the second takes sample t - 1, its input the first's output of the
// step before, so the two wait on their own feedback in parallel, not on each
// other. Every sample still meets both sections' operations in the
// reference's order. The first's inputs are read from the span itself, which
// the second overwrites three samples late; so five registers hold the
// state: the first's last three outputs h1..h3, the second's last two p1, p2.
inline void RunTwoSectionsSpan(const PairSection& first, const PairSection& second, __m128d* z, uint32_t n) {
  const PairCoefficients ka(*first.c), kb(*second.c);
  // The states as lane pairs: 0 the first section, 1 the second.
  auto pair = [&](double SectionState::*m, int i) {
    const PairSection& p = i == 0 ? first : second;
    return _mm_set_pd(p.b->*m, p.a->*m);
  };
  const __m128d ax1 = pair(&SectionState::x1, 0), ax2 = pair(&SectionState::x2, 0);
  const __m128d bx1 = pair(&SectionState::x1, 1), bx2 = pair(&SectionState::x2, 1);
  // Three steps before the steady one: the states stand where the span's
  // history will.
  const __m128d z0 = z[0], z1 = z[1], z2 = z[2];
  const __m128d a0 = SectionStep<true>(ka, z0, ax1, ax2, pair(&SectionState::y1, 0), pair(&SectionState::y2, 0));
  const __m128d b0 = SectionStep<true>(kb, a0, bx1, bx2, pair(&SectionState::y1, 1), pair(&SectionState::y2, 1));
  const __m128d a1 = SectionStep<true>(ka, z1, z0, ax1, a0, pair(&SectionState::y1, 0));
  const __m128d b1 = SectionStep<true>(kb, a1, a0, bx1, b0, pair(&SectionState::y1, 1));
  __m128d h3 = a0, h2 = a1, h1 = SectionStep<true>(ka, z2, z1, z0, a1, a0);
  __m128d p2 = b0, p1 = b1;
  // Step at z + t: the second section's newest output replaces p2 (stored
  // first, as z[t - 3]), the first's replaces h3; the names rotate, so six
  // steps bring every name back to its part and no value is moved.
  auto step = [&](__m128d* at, __m128d& h1, __m128d& h2, __m128d& h3, __m128d& p1, __m128d& p2) {
    const __m128d second = SectionStep<true>(kb, h1, h2, h3, p1, p2);
    at[-3] = p2;
    p2 = second;
#if !defined(__x86_64__)
    // Read again, not kept from the steps before: 32-bit x86 has eight
    // vector registers, and the state needs five of them.
    asm("" : "+r"(at));
#endif
    h3 = SectionStep<true>(ka, at[0], at[-1], at[-2], h1, h2);
  };
  __m128d* at = z + 3;
  for (__m128d* const end = z + n; end - at >= 6; at += 6) {
    step(at, h1, h2, h3, p1, p2);
    step(at + 1, h3, h1, h2, p2, p1);
    step(at + 2, h2, h3, h1, p1, p2);
    step(at + 3, h1, h2, h3, p2, p1);
    step(at + 4, h3, h1, h2, p1, p2);
    step(at + 5, h2, h3, h1, p2, p1);
  }
  for (; at < z + n; ++at) {
    step(at, h1, h2, h3, p1, p2);
    const __m128d newest = h3, second = p2;
    h3 = h2, h2 = h1, h1 = newest, p2 = p1, p1 = second;
  }
  const __m128d last = SectionStep<true>(kb, h1, h2, h3, p1, p2);
  const __m128d xa1 = z[n - 1], xa2 = z[n - 2];
  z[n - 3] = p2, z[n - 2] = p1, z[n - 1] = last;
  auto store = [&](double SectionState::*m, int i, __m128d v) {
    const PairSection& p = i == 0 ? first : second;
    _mm_storel_pd(&(p.a->*m), v);
    _mm_storeh_pd(&(p.b->*m), v);
  };
  store(&SectionState::x1, 0, xa1), store(&SectionState::x2, 0, xa2);
  store(&SectionState::y1, 0, h1), store(&SectionState::y2, 0, h2);
  store(&SectionState::x1, 1, h1), store(&SectionState::x2, 1, h2);
  store(&SectionState::y1, 1, last), store(&SectionState::y2, 1, p1);
}

// The sections in order over n pairs, two at a time where the span allows.
inline void RunSectionsOnPairs(const PairSection* sections, int count, __m128d* z, uint32_t n) {
  int i = 0;
  for (; n >= 3 && i + 2 <= count; i += 2) RunTwoSectionsSpan(sections[i], sections[i + 1], z, n);
  for (; i < count; ++i) RunSectionOnPairs(*sections[i].c, *sections[i].a, *sections[i].b, z, n);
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

}  // namespace KV_INSTRUCTION_SET
}  // namespace kv
