// Second-order sections run over a whole span of samples at once, the state
// held in registers for the span. Samples are pairs of doubles: lane 0 the
// left (or mid) value, lane 1 the right (or side) value. Each sample sees
// exactly the operations of RunSection, in its order.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <utility>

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

// One step of the section on a pair (or on the low lane): exactly
// RunSection's operations in its order.
template <bool kWide>
inline __m128d SectionStep(const PairedCoefficients& k, __m128d e, __m128d x1, __m128d x2, __m128d y1,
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
inline void RunSectionSpan(const PairedCoefficients& k, __m128d& x1, __m128d& x2, __m128d& y1, __m128d& y2,
                           __m128d* z, uint32_t n) {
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

inline void LoadStates(const SectionStates& s, __m128d& x1, __m128d& x2, __m128d& y1, __m128d& y2) {
  x1 = _mm_load_pd(s.x1), x2 = _mm_load_pd(s.x2), y1 = _mm_load_pd(s.y1), y2 = _mm_load_pd(s.y2);
}

inline void StoreStates(SectionStates& s, __m128d x1, __m128d x2, __m128d y1, __m128d y2) {
  _mm_store_pd(s.x1, x1), _mm_store_pd(s.x2, x2), _mm_store_pd(s.y1, y1), _mm_store_pd(s.y2, y2);
}

// Both lanes through the same section, each on its path's state.
inline void RunSectionOnPairs(const PairedCoefficients& c, SectionStates& s, __m128d* z, uint32_t n) {
  __m128d x1, x2, y1, y2;
  LoadStates(s, x1, x2, y1, y2);
  RunSectionSpan<true>(c, x1, x2, y1, y2, z, n);
  StoreStates(s, x1, x2, y1, y2);
}

// One lane through a section (`lane` 0 or 1, on its path's state), the other
// lane untouched.
inline void RunSectionOnLane(const PairedCoefficients& c, SectionStates& s, __m128d* z, uint32_t n, int lane) {
  __m128d x1 = _mm_set_sd(s.x1[lane]), x2 = _mm_set_sd(s.x2[lane]), y1 = _mm_set_sd(s.y1[lane]),
          y2 = _mm_set_sd(s.y2[lane]);
  RunSectionSpan<false>(c, x1, x2, y1, y2, reinterpret_cast<__m128d*>(reinterpret_cast<double*>(z) + lane), n);
  _mm_store_sd(&s.x1[lane], x1), _mm_store_sd(&s.x2[lane], x2), _mm_store_sd(&s.y1[lane], y1),
      _mm_store_sd(&s.y2[lane], y2);
}

// m steps of one section on its whole state, unrolled, from `in` to `out`
// (which may be `in`).
template <int m>
[[gnu::always_inline]] inline void WholeSteps(const PairedCoefficients& k, __m128d& x1, __m128d& x2, __m128d& y1,
                                              __m128d& y2, const __m128d* in, __m128d* out) {
#pragma GCC unroll 8
  for (int i = 0; i < m; ++i) {
    const __m128d e = in[i];
    const __m128d y = SectionStep<true>(k, e, x1, x2, y1, y2);
    out[i] = y;
    x2 = x1, x1 = e, y2 = y1, y1 = y;
  }
}

// K sections in series over a span of n > K pairs, in flight together: at
// step t section j takes sample t - j, its input the output that section
// j - 1 gave at the step before, so the sections wait on their own feedback
// in parallel, not on each other. Every sample still meets every section's
// operations in the reference's order.
//
// In the steady steps the first section reads its inputs from the span
// itself, which the last overwrites K + 1 samples late; each other section
// keeps its last three outputs (the next one's inputs), the last its last
// two. With K = 2 that is five registers: the kernel fits the eight of
// 32-bit x86. Before the steady steps each section in turn runs alone over
// the first samples it owes them (section j over K + 1 - j), after them over
// the last ones it still owes (section j over j): short runs on one state
// each, which stay in registers, instead of steps on all the states at once.
template <int K>
class SectionSeries {
 public:
  [[gnu::always_inline]] SectionSeries(const PairSection* sections, __m128d* z, uint32_t n)
      : sections_(sections), z_(z), n_(n) {
#pragma GCC unroll 4
    for (int j = 0; j < K; ++j) k_[j] = sections[j].c;
  }

  [[gnu::always_inline]] inline void Run() {
    __m128d head[K + 1];
    [&]<int... j>(std::integer_sequence<int, j...>) { (Head<j>(head), ...); }(std::make_integer_sequence<int, K>{});
    __m128d* at = z_ + K + 1;
    for (__m128d* const end = z_ + n_; end - at >= 6; at += 6) {
      Step<0>(at), Step<1>(at + 1), Step<2>(at + 2), Step<3>(at + 3), Step<4>(at + 4), Step<5>(at + 5);
    }
    switch (z_ + n_ - at) {
      case 1: Remainder<1>(at); break;
      case 2: Remainder<2>(at); break;
      case 3: Remainder<3>(at); break;
      case 4: Remainder<4>(at); break;
      case 5: Remainder<5>(at); break;
      default: break;
    }
    // The first section's inputs before the last outputs replace them.
    Store(0, z_[n_ - 1], z_[n_ - 2], h_[0][0], h_[0][1]);
    z_[n_ - K - 1] = p_[1], z_[n_ - K] = p_[0];
    __m128d tail[K - 1];
    [&]<int... j>(std::integer_sequence<int, j...>) { (Tail<j + 1>(tail), ...); }(std::make_integer_sequence<int, K - 1>{});
#pragma GCC unroll 4
    for (int i = 0; i < K - 1; ++i) z_[n_ - K + 1 + i] = tail[i];
  }

 private:
  [[gnu::always_inline]] inline void Store(int j, __m128d x1, __m128d x2, __m128d y1, __m128d y2) {
    StoreStates(*sections_[j].states, x1, x2, y1, y2);
  }

  // Section j over samples 0 .. K - j, from its stored state: the first from
  // the span, the others from the outputs before them, in `head`. Then its
  // newest outputs as the steady steps hold them.
  template <int j>
  [[gnu::always_inline]] inline void Head(__m128d* head) {
    __m128d x1, x2, y1, y2;
    LoadStates(*sections_[j].states, x1, x2, y1, y2);
    WholeSteps<K + 1 - j>(*k_[j], x1, x2, y1, y2, j == 0 ? z_ : head, head);
    if constexpr (j < K - 1) {
      h_[j][0] = head[K - j], h_[j][1] = head[K - j - 1], h_[j][2] = head[K - j - 2];
    } else {
      p_[0] = head[1], p_[1] = head[0];
    }
  }

  // Section j over samples n - j .. n - 1, in `tail` from entry K - 1 - j:
  // the first input the previous section's last steady output, the others
  // its outputs here.
  template <int j>
  [[gnu::always_inline]] inline void Tail(__m128d* tail) {
    __m128d x1 = h_[j - 1][1], x2 = h_[j - 1][2];
    __m128d y1 = j < K - 1 ? h_[j][0] : p_[0], y2 = j < K - 1 ? h_[j][1] : p_[1];
    tail[K - 1 - j] = h_[j - 1][0];
    WholeSteps<j>(*k_[j], x1, x2, y1, y2, tail + K - 1 - j, tail + K - 1 - j);
    Store(j, x1, x2, y1, y2);
  }

  // A steady step at z + t, phase r of six: the newest output of a section
  // replaces its oldest, so the names rotate and every sixth step they are
  // back in place; h_[j][h1..h3] and p_[p1], p_[p2] from newest to oldest.
  template <int r>
  [[gnu::always_inline]] inline void Step(__m128d* at) {
    constexpr int h1 = (3 - r % 3) % 3, h2 = (h1 + 1) % 3, h3 = (h1 + 2) % 3;
    constexpr int p1 = r % 2, p2 = 1 - r % 2;
    const __m128d last = SectionStep<true>(*k_[K - 1], h_[K - 2][h1], h_[K - 2][h2], h_[K - 2][h3], p_[p1], p_[p2]);
    at[-(K + 1)] = p_[p2];
    p_[p2] = last;
#pragma GCC unroll 4
    for (int j = K - 2; j >= 1; --j)
      h_[j][h3] = SectionStep<true>(*k_[j], h_[j - 1][h1], h_[j - 1][h2], h_[j - 1][h3], h_[j][h1], h_[j][h2]);
#if !defined(__x86_64__)
    // Read again, not kept from the steps before: the eight registers hold
    // the state.
    asm("" : "+r"(at));
#endif
    h_[0][h3] = SectionStep<true>(*k_[0], at[0], at[-1], at[-2], h_[0][h1], h_[0][h2]);
  }

  // The last m < 6 steady steps, unrolled: the names' rotation back to phase
  // 0 is then renaming, not moves at every step.
  template <int m>
  [[gnu::always_inline]] inline void Remainder(__m128d* at) {
    [&]<int... r>(std::integer_sequence<int, r...>) { ((Step<0>(at + r), RotateBack()), ...); }(std::make_integer_sequence<int, m>{});
  }

  // After a step of phase 0: the names back to phase 0.
  [[gnu::always_inline]] inline void RotateBack() {
#pragma GCC unroll 4
    for (int j = 0; j < K - 1; ++j) {
      const __m128d newest = h_[j][2];
      h_[j][2] = h_[j][1], h_[j][1] = h_[j][0], h_[j][0] = newest;
    }
    const __m128d newest = p_[1];
    p_[1] = p_[0], p_[0] = newest;
  }

  const PairSection* const sections_;
  __m128d* const z_;
  const uint32_t n_;
  // Read where the settings hold them: even on 32-bit x86 the pointers fit
  // the general registers, and a copy on the stack costs more per call than
  // it saves.
  const PairedCoefficients* k_[K];
  __m128d h_[K - 1][3], p_[2];
};

#if defined(__x86_64__)
constexpr int kMostInFlight = 4;
#else
constexpr int kMostInFlight = 3;
#endif

// Sections one after the other over n pairs. Out of line: inlined beside a
// series, its loads of the same states would be hoisted above the choice
// and wait on the stack, and a series' first steps wait on those loads.
[[gnu::noinline]] inline void RunSectionsInTurn(const PairSection* sections, int count, __m128d* z, uint32_t n) {
  for (int j = 0; j < count; ++j) RunSectionOnPairs(*sections[j].c, *sections[j].states, z, n);
}

// K sections in series over n pairs; a span too short to have them in
// flight takes them in turn.
template <int K>
void RunSeries(const PairSection* sections, __m128d* z, uint32_t n) {
  if (K == 1 || n <= static_cast<uint32_t>(K)) return RunSectionsInTurn(sections, K, z, n);
  if constexpr (K > 1) {
    SectionSeries<K> series(sections, z, n);
    series.Run();
  }
}

// How many of `left` sections run in flight together next: two, where the
// sixteen registers of x86-64 hold them four, and an odd count's first three
// (on 32-bit x86 part of their state then waits on the stack, which still
// costs less than a section waiting on its feedback by itself).
constexpr int NextSeriesLength(int left) {
  if (kMostInFlight == 4 && left >= 4 && left != 5) return 4;
  if (left == 1) return 1;
  return left % 2 == 1 ? 3 : 2;
}

// RunSeries<K> at entry K.
inline constexpr SeriesKernel kSeriesKernels[kMostInFlight + 1] = {
    nullptr, &RunSeries<1>, &RunSeries<2>, &RunSeries<3>,
#if defined(__x86_64__)
    &RunSeries<4>,
#endif
};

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
