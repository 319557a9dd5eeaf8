// Stages that run over a whole span of left/right pairs, shared by every
// chunked processor (the module's fast path, the LV2 plug-in's float path):
// a band section by section with its state in registers, fading passes
// through the reference band step, and the monitor selection.
#pragma once

#include <emmintrin.h>

#include <cstdint>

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
    const DigitalCoefficients& c = s.sections[section[i]];
    switch (mode) {
      case 1: RunSectionOnPairs(c, st.pathA[state[i]], st.pathB[state[i]], z, n); break;
      case 2:
      case 4: RunSectionOnLane(c, st.pathA[state[i]], z, n, 0); break;
      case 3:
      case 5: RunSectionOnLane(c, st.pathB[state[i]], z, n, 1); break;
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

// Bands 1..7 over n passes. Consecutive bands that run steadily on both
// lanes (LR, no fade) go through the chain kernel as one series of sections;
// any other band runs by itself, after what came before it.
inline void RunBands(ProcessState& st, const BufferSettings& s, __m128d* z, uint32_t n) {
  PairSection series[kStatesPerPath];
  int count = 0;
  for (int band = 1; band <= 7; ++band) {
    const bool steady = st.fadeCounter[band] == 0;
    if (steady && s.mode[band] == 0) {
      st.activeMode[band] = 0;
      continue;
    }
    if (steady && s.mode[band] == 1) {
      st.activeMode[band] = 1;
      if (band != 1 && band != 7) {
        const int state = StateIndexOfBand(band);
        series[count++] = {&s.sections[band], &st.pathA[state], &st.pathB[state]};
        continue;
      }
      const int first = band == 1 ? kB1First : kB7First;
      const int base = band == 1 ? kB1StateBase : kB7StateBase;
      series[count++] = {&s.sections[first], &st.pathA[base], &st.pathB[base]};
      for (int r = 1, repeats = RepeatsOfSlope(band == 1 ? s.b1Slope : s.b7Slope); r <= repeats; ++r)
        series[count++] = {&s.sections[first + 1], &st.pathA[base + r], &st.pathB[base + r]};
      continue;
    }
    ActiveKernels().runSectionsOnPairs(series, count, z, n);
    count = 0;
    RunBand(st, s, band, z, n);
  }
  ActiveKernels().runSectionsOnPairs(series, count, z, n);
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
