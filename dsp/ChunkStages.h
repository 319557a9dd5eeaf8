// Stages of the chunk pipeline (dsp/ChunkPipeline.h) that run over a whole
// span of left/right pairs: a band section by section with its state in
// registers, fading passes through the reference band step, and the monitor
// selection.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "dsp/BufferSettings.h"
#include "dsp/ProcessState.h"
#include "dsp/ProcessingSteps.h"
#include "dsp/StereoSections.h"

namespace kv {

// The sections of a band as (coefficient index, state index) in the order
// they run; returns their count.
inline int BandSections(const BufferSettings& s, int band, int (&section)[4], int (&state)[4]) {
  if (band != 1 && band != 7) {
    section[0] = band;
    state[0] = StateIndexOfBand(band);
    return 1;
  }
  const int first = band == 1 ? kB1First : kB7First;
  const int base = band == 1 ? kB1StateBase : kB7StateBase;
  const int repeats = RepeatsOfSlope(band == 1 ? s.b1Slope : s.b7Slope);
  section[0] = first;
  state[0] = base;
  for (int r = 1; r <= repeats; ++r) {
    section[r] = first + 1;
    state[r] = base + r;
  }
  return 1 + repeats;
}

// A band that does not fade, in channel mode `mode`, over n passes.
inline void RunSteadyBand(ProcessState& st, const BufferSettings& s, int band, int32_t mode, __m128d* z,
                   uint32_t n) {
  int section[4], state[4];
  const int count = BandSections(s, band, section, state);
  const bool midSide = mode == 4 || mode == 5;
  if (midSide) ToMidSide(z, n);
  for (int i = 0; i < count; ++i) {
    const PairedCoefficients& c = s.paired[section[i]];
    switch (mode) {
      case 1: RunSectionOnPairs(c, st.sections[state[i]], z, n); break;
      case 2:
      case 4: RunSectionOnLane(c, st.sections[state[i]], z, n, 0); break;
      case 3:
      case 5: RunSectionOnLane(c, st.sections[state[i]], z, n, 1); break;
      default: break;
    }
  }
  if (midSide) FromMidSide(z, n);
}

inline void RunBand(ProcessState& st, const BufferSettings& s, int band, __m128d* z, uint32_t n) {
  double* values = reinterpret_cast<double*>(z);
  uint32_t i = 0;
  for (; i < n && st.fadeCounter[band] != 0; ++i) {
    // Off and fading from off: skipped, and the counter does not run.
    if (s.mode[band] == 0 && st.activeMode[band] == 0) return;
    BandStep(st, s, band, values[2 * i], values[2 * i + 1]);
  }
  if (i == n) return;
  st.activeMode[band] = s.mode[band];
  RunSteadyBand(st, s, band, s.mode[band], z + i, n - i);
}

// Lays out bands 1..7: consecutive bands that run steadily on both lanes
// (LR, no fade) form one run of sections, in series as the kernels hold
// them (and again as their short series hold them); any other band runs by
// itself, after what came before it. A layout
// with a band fading holds for this buffer only.
inline void LayOutBands(BandPlan& plan, ProcessState& st, const BufferSettings& s, const Kernels& kernels) {
  plan.settings = &s;
  plan.kernels = &kernels;
  plan.b1Slope = s.b1Slope, plan.b7Slope = s.b7Slope;
  std::memcpy(plan.mode, s.mode, sizeof plan.mode);
  plan.stepCount = plan.shortStepCount = 0;
  int count = 0, runStart = 0;
  const auto cut = [&](PlanStep* steps, int& stepCount, const SeriesKernel* series, int (*next)(int)) {
    for (int i = runStart; i < count;) {
      const int length = next(count - i);
      steps[stepCount++] = {series[length], plan.sections + i, 0};
      i += length;
    }
  };
  const auto endRun = [&] {
    cut(plan.steps, plan.stepCount, kernels.series, kernels.nextSeriesLength);
    cut(plan.shortSteps, plan.shortStepCount, kernels.shortSeries, kernels.nextShortSeriesLength);
    runStart = count;
  };
  for (int band = 1; band <= 7; ++band) {
    const bool steady = st.fadeCounter[band] == 0;
    if (!steady) plan.settings = nullptr;
    if (steady && s.mode[band] == 0) continue;
    if (steady && s.mode[band] == 1) {
      int section[4], state[4];
      for (int i = 0, sections = BandSections(s, band, section, state); i < sections; ++i)
        plan.sections[count++] = {&s.paired[section[i]], &st.sections[state[i]]};
      continue;
    }
    endRun();
    plan.steps[plan.stepCount++] = {nullptr, nullptr, band};
    plan.shortSteps[plan.shortStepCount++] = {nullptr, nullptr, band};
  }
  endRun();
}

// Whether the layout still holds: the same settings, kernels, words and
// slopes, and no band fading; the words and counters compared four at a time.
inline bool PlanHolds(const BandPlan& plan, const ProcessState& st, const BufferSettings& s, const Kernels& kernels) {
  if (plan.settings != &s || plan.kernels != &kernels || plan.b1Slope != s.b1Slope || plan.b7Slope != s.b7Slope)
    return false;
  const auto load = [](const auto* words, int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words) + i); };
  __m128i differs = _mm_or_si128(load(st.fadeCounter, 0), load(st.fadeCounter, 1));
  differs = _mm_or_si128(differs, _mm_xor_si128(load(plan.mode, 0), load(s.mode, 0)));
  differs = _mm_or_si128(differs, _mm_xor_si128(load(plan.mode, 1), load(s.mode, 1)));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(differs, _mm_setzero_si128())) == 0xFFFF;
}

// Bands 1..7 over n passes, as laid out for spans of n.
inline void RunBands(ProcessState& st, const BufferSettings& s, __m128d* z, uint32_t n) {
  BandPlan& plan = st.plan;
  const Kernels& kernels = ActiveKernels();
  // While the layout holds, every band's active mode is already its word.
  if (!PlanHolds(plan, st, s, kernels)) {
    LayOutBands(plan, st, s, kernels);
    // The bands that do not fade take their mode now; a fading one as it runs.
    for (int band = 1; band <= 7; ++band)
      if (st.fadeCounter[band] == 0) st.activeMode[band] = s.mode[band];
  }
  const bool shortSpan = n < kernels.shortSpan;
  const PlanStep* step = shortSpan ? plan.shortSteps : plan.steps;
  for (const PlanStep* const end = step + (shortSpan ? plan.shortStepCount : plan.stepCount); step != end; ++step) {
    if (step->series != nullptr)
      step->series(step->sections, z, n);
    else
      RunBand(st, s, step->loneBand, z, n);
  }
}

inline void SelectMonitor(int32_t monitor, __m128d* y, uint32_t n) {
  const __m128d half = _mm_set1_pd(0.5);
  for (uint32_t i = 0; i < n; ++i) {
    const __m128d l = _mm_unpacklo_pd(y[i], y[i]), r = _mm_unpackhi_pd(y[i], y[i]);
    switch (monitor) {
      case 2: y[i] = l; break;
      case 3: y[i] = r; break;
      case 4: y[i] = _mm_mul_pd(_mm_add_pd(l, r), half); break;
      case 5: y[i] = _mm_mul_pd(_mm_sub_pd(l, r), half); break;
      default: return;
    }
  }
}

}  // namespace kv
