// Sections in series with several sections in each wide register: a 256-bit
// register holds two sections' stereo pairs, a 512-bit one four. Lane pair l
// of group g is section j = g W + l, and at step t section j takes sample
// t - d(j). Within a group a section lags the one before by two samples, so
// a register's next inputs come from its own outputs two steps back and its
// feedback, not that shift, sets the pace; from one group to the next by one
// sample, since the groups do not wait on each other. Every sample still meets
// every section's operations in the reference's order (no fused operations).
//
// Before its first sample a section's lanes compute on whatever they hold,
// and its stored state is put in just before that sample; after its last
// they go on computing, unread, and its state was stored just after it. So
// every step runs the whole registers, the first and last few branching to
// put in and store one section each.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "dsp/Kernels.h"
#include "dsp/ProcessState.h"
#include "dsp/StereoSections.h"

namespace kv {
inline namespace KV_INSTRUCTION_SET {

// `R` is the register's operations: V, kPairs (stereo pairs per register),
// Load, Broadcast, Add, Sub, Mul; ShiftIn(own, in), the pair `in` as pair 0
// and own's pairs 0 .. kPairs - 2 above it; ShiftFrom(own, before), the same
// with the top pair of `before`; PairAt<l>, and Put and Take for pair l at
// run time.
template <class R, int K>
class WideSeries {
  using V = typename R::V;
  static constexpr int W = R::kPairs;
  static constexpr int G = (K + W - 1) / W;

 public:
  // How many samples section j lags the first.
  static constexpr int Lag(int j) { return 2 * j - j / W; }
  static constexpr int kLast = Lag(K - 1);

  [[gnu::always_inline]] WideSeries(const PairSection* sections, __m128d* z, uint32_t n)
      : sections_(sections), z_(z), n_(n) {
    // Sections past K in the last group keep zeros: they compute 1e-20 on
    // whatever comes in, and nothing reads them.
    alignas(64) double lanes[G][4][2 * W] = {};
    alignas(64) double taps[G][5][2 * W] = {};
    for (int j = 0; j < K; ++j) {
      const PairedCoefficients& c = *sections[j].c;
      const SectionStates& s = *sections[j].states;
      double* const state[4] = {lanes[j / W][0], lanes[j / W][1], lanes[j / W][2], lanes[j / W][3]};
      const int at = 2 * (j % W);
      std::memcpy(state[0] + at, s.x1, 16), std::memcpy(state[1] + at, s.x2, 16);
      std::memcpy(state[2] + at, s.y1, 16), std::memcpy(state[3] + at, s.y2, 16);
      const __m128d* const k[5] = {&c.b0, &c.b1, &c.b2, &c.a1, &c.a2};
      for (int i = 0; i < 5; ++i) _mm_storeu_pd(taps[j / W][i] + at, *k[i]);
    }
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g) {
      x1_[g] = R::Load(lanes[g][0]), x2_[g] = R::Load(lanes[g][1]);
      y1_[g] = R::Load(lanes[g][2]), y2_[g] = R::Load(lanes[g][3]);
      for (int i = 0; i < 5; ++i) taps_[g][i] = R::Load(taps[g][i]);
    }
  }

  [[gnu::always_inline]] inline void Run() {
    const uint32_t steps = n_ + kLast;
    // Steps that put in or store no section: after the last put-in, before
    // the first store.
    const uint32_t steadyFrom = kLast + 1, steadyTo = n_ - 1;
    uint32_t t = 0;
    for (; t < steps && (t < steadyFrom || t >= steadyTo); ++t) EdgeStep(t);
#pragma GCC unroll 2
    for (; t < steadyTo; ++t) {
      Compute(z_[t]);
      z_[t - kLast] = R::template PairAt<(K - 1) % W>(y1_[G - 1]);
    }
    for (; t < steps; ++t) EdgeStep(t);
  }

 private:
  // The section whose lag is `lag`, or -1.
  static int SectionAtLag(uint32_t lag) {
    for (int j = 0; j < K; ++j)
      if (static_cast<uint32_t>(Lag(j)) == lag) return j;
    return -1;
  }

  [[gnu::always_inline]] inline void EdgeStep(uint32_t t) {
    if (t <= static_cast<uint32_t>(kLast)) {
      const int j = SectionAtLag(t);
      if (j >= 0) Put(j);
    }
    Compute(t < n_ ? z_[t] : _mm_setzero_pd());
    if (t + 1 >= n_ && t + 1 - n_ <= static_cast<uint32_t>(kLast)) {
      const int j = SectionAtLag(t + 1 - n_);
      if (j >= 0) Take(j);
    }
    if (t >= static_cast<uint32_t>(kLast)) z_[t - kLast] = R::template PairAt<(K - 1) % W>(y1_[G - 1]);
  }

  // Section j's stored state into its lanes.
  [[gnu::always_inline]] inline void Put(int j) {
    const SectionStates& s = *sections_[j].states;
    const int l = j % W;
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g)
      if (g == j / W) {
        x1_[g] = R::Put(x1_[g], l, _mm_load_pd(s.x1)), x2_[g] = R::Put(x2_[g], l, _mm_load_pd(s.x2));
        y1_[g] = R::Put(y1_[g], l, _mm_load_pd(s.y1)), y2_[g] = R::Put(y2_[g], l, _mm_load_pd(s.y2));
      }
  }

  // Section j's lanes into its stored state.
  [[gnu::always_inline]] inline void Take(int j) {
    SectionStates& s = *sections_[j].states;
    const int l = j % W;
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g)
      if (g == j / W) {
        _mm_store_pd(s.x1, R::Take(x1_[g], l)), _mm_store_pd(s.x2, R::Take(x2_[g], l));
        _mm_store_pd(s.y1, R::Take(y1_[g], l)), _mm_store_pd(s.y2, R::Take(y2_[g], l));
      }
  }

  // One step of every section: the inputs first, from the outputs before
  // this step, then each group as RunSection evaluates.
  [[gnu::always_inline]] inline void Compute(__m128d in) {
    V e[G];
    e[0] = R::ShiftIn(y2_[0], in);
#pragma GCC unroll 4
    for (int g = 1; g < G; ++g) e[g] = R::ShiftFrom(y2_[g], y1_[g - 1]);
    const V guard = R::Broadcast(kDenormalGuard);
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g) {
      V y = R::Add(R::Mul(e[g], taps_[g][0]), guard);
      y = R::Add(y, R::Mul(x1_[g], taps_[g][1]));
      y = R::Add(y, R::Mul(x2_[g], taps_[g][2]));
      y = R::Sub(y, R::Mul(y1_[g], taps_[g][3]));
      y = R::Sub(y, R::Mul(y2_[g], taps_[g][4]));
      x2_[g] = x1_[g], x1_[g] = e[g], y2_[g] = y1_[g], y1_[g] = y;
    }
  }

  const PairSection* const sections_;
  __m128d* const z_;
  const uint32_t n_;
  V x1_[G], x2_[G], y1_[G], y2_[G];
  V taps_[G][5];  // b0, b1, b2, a1, a2 of each group's sections
};

template <class R, int K>
void RunWideSeries(const PairSection* sections, __m128d* z, uint32_t n) {
  if (K == 1 || n == 0) return RunSectionsInTurn(sections, K, z, n);
  WideSeries<R, K> series(sections, z, n);
  series.Run();
}

// RunWideSeries<R, K> at entry K, for K up to kLongest.
template <class R, int kLongest>
struct WideSeriesTable {
  SeriesKernel entries[kLongest + 1];
  constexpr WideSeriesTable() : WideSeriesTable(std::make_integer_sequence<int, kLongest + 1>{}) {}

 private:
  template <int... K>
  constexpr WideSeriesTable(std::integer_sequence<int, K...>)
      : entries{(K == 0 ? nullptr : &RunWideSeries<R, K == 0 ? 1 : K>)...} {}
};

// Lengths for a run of `left` sections at most kLongest long: as few series
// as hold them, as even as they come.
template <int kLongest>
int EvenSeriesLength(int left) {
  const int series = (left + kLongest - 1) / kLongest;
  return (left + series - 1) / series;
}

}  // namespace KV_INSTRUCTION_SET
}  // namespace kv
