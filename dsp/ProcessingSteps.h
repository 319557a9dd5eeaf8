// The steps both buffer processors share, so that the fast one computes
// exactly what the reference computes: section application, the band step
// with its crossfade, trim smoothing, requantisation and the latency count.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/BufferSettings.h"
#include "dsp/Dither.h"
#include "dsp/ProcessState.h"

namespace kv {

// Direct form I on path `path` (0: A, 1: B), evaluated in exactly this order.
inline double RunSection(const DigitalCoefficients& c, SectionStates& s, int path, double e) {
  double y = c.b0 * e + kDenormalGuard + c.b1 * s.x1[path] + c.b2 * s.x2[path] - c.a1 * s.y1[path] -
             c.a2 * s.y2[path];
  s.x2[path] = s.x1[path];
  s.x1[path] = e;
  s.y2[path] = s.y1[path];
  s.y1[path] = y;
  return y;
}

// How often the repeated section of a cut band runs after its first section.
inline int RepeatsOfSlope(int32_t slope) { return slope == 2 ? 1 : (slope == 3 ? 3 : 0); }

inline double RunBandSections(const BufferSettings& s, SectionStates* states, int path, int band, double e) {
  if (band == 1 || band == 7) {
    int first = band == 1 ? kB1First : kB7First;
    int base = band == 1 ? kB1StateBase : kB7StateBase;
    int repeats = RepeatsOfSlope(band == 1 ? s.b1Slope : s.b7Slope);
    double y = RunSection(s.sections[first], states[base], path, e);
    for (int r = 1; r <= repeats; ++r) y = RunSection(s.sections[first + 1], states[base + r], path, y);
    return y;
  }
  return RunSection(s.sections[band], states[StateIndexOfBand(band)], path, e);
}

// One band on one pass: mode bookkeeping, the paths its mode runs, the
// crossfade from the dry input while the band's fade counter runs.
inline void BandStep(ProcessState& st, const BufferSettings& s, int band, double& u, double& v) {
  uint32_t f = st.fadeCounter[band];
  int32_t wanted = s.mode[band];
  double h = 0.0;
  if (f != 0) {
    double progress = static_cast<double>(f) / static_cast<double>(s.fadeLength);
    if (wanted != 0) {
      h = progress;
      st.activeMode[band] = wanted;
    } else {
      h = 1.0 - progress;
    }
  } else {
    st.activeMode[band] = wanted;
  }
  int32_t mode = st.activeMode[band];
  if (mode == 0) return;
  bool midSide = mode == 4 || mode == 5;
  if (midSide) {
    double m = (u + v) * 0.5, d = (u - v) * 0.5;
    u = m;
    v = d;
  }
  if (mode == 1 || mode == 2 || mode == 4) {
    double y = RunBandSections(s, st.sections, 0, band, u);
    u = f != 0 ? (1.0 - h) * y + h * u : y;
  }
  if (mode == 1 || mode == 3 || mode == 5) {
    double y = RunBandSections(s, st.sections, 1, band, v);
    v = f != 0 ? (1.0 - h) * y + h * v : y;
  }
  if (f != 0) st.fadeCounter[band] = f - 1;
  if (midSide) {
    double l = u + v, r = u - v;
    u = l;
    v = r;
  }
}

inline void SmoothTrim(ProcessState& st, const BufferSettings& s) {
  if (std::fabs(st.trimCurrent - s.trimTarget) > 0.01)
    st.trimCurrent = s.trimTarget + s.trimCoefficient * (st.trimCurrent - s.trimTarget);
  else
    st.trimCurrent = s.trimTarget;
}

// The trim's glide over the first of n frames, each frame's trim in
// `trims`; returns how many frames it took. Called only while the trim is
// off its target: out of line, its constants stay out of the chunk loops.
[[gnu::noinline]] inline uint32_t GlideTrim(ProcessState& st, const BufferSettings& s, double* trims, uint32_t n) {
  uint32_t settled = 0;
  for (; settled < n && st.trimCurrent != s.trimTarget; ++settled) {
    SmoothTrim(st, s);
    trims[settled] = st.trimCurrent;
  }
  if (settled < n) st.trimCurrent = s.trimTarget;
  return settled;
}

// A chunk's dither draws for n frames: draws[0..1] the previous frame's left
// and right values, then the chunk's 2 n, whose last two become the previous.
inline void DrawDither(ProcessState& st, Dither& dither, uint32_t* draws, uint32_t n) {
  draws[0] = st.ditherPrevLeft;
  draws[1] = st.ditherPrevRight;
  dither.Fill24(draws + 2, 2 * n);
  st.ditherPrevLeft = draws[2 * n];
  st.ditherPrevRight = draws[2 * n + 1];
}

inline int32_t ToSample(double v, double trim, uint32_t fresh, uint32_t previous) {
  // Clamped first: beyond the 64-bit range the conversion would be undefined,
  // and every such value saturates the sample anyway.
  constexpr double kLimit = 9.0e18;
  double scaled = std::fmin(std::fmax(v * trim * 16777216.0, -kLimit), kLimit);
  int64_t w = static_cast<int64_t>(scaled);
  w = w + static_cast<int64_t>(fresh) - static_cast<int64_t>(previous) + 8388608;
  int64_t sample = w >> 24;
  // A wrapped sample would be a full-scale click; saturate instead.
  if (sample > INT32_MAX) return INT32_MAX;
  if (sample < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sample);
}

inline void TakeFadeRestarts(ProcessState& st, uint32_t fadeLength) {
  // The bands' requests are looked at only when the count of all of them moved.
  const uint32_t all = st.fadeRestartRequests[0].load(std::memory_order_acquire);
  if (all != st.fadeRestartsTaken[0]) {
    st.fadeRestartsTaken[0] = all;
    for (int band = 1; band <= 7; ++band) {
      uint32_t requests = st.fadeRestartRequests[band].load(std::memory_order_relaxed);
      if (requests != st.fadeRestartsTaken[band]) {
        st.fadeRestartsTaken[band] = requests;
        st.fadeCounter[band] = fadeLength;
      }
    }
  }
  // The shared fade length may have shrunk at another assignment's start.
  // Written only then: the band layout's check reads the counters four at a
  // time, which would wait for seven fresh stores to reach the cache.
#pragma GCC unroll 7
  for (int band = 1; band <= 7; ++band)
    if (st.fadeCounter[band] > fadeLength) st.fadeCounter[band] = fadeLength;
}

// Room for `count` (at most 1024) more entries at the end of the fast paths'
// history: the passes are filtered and decimated where they lie, and only
// when the line is full does the window move back to its front.
inline double (*HistoryRoom(ProcessState& st, uint32_t count))[2] {
  if (st.historyEnd + count > kHistoryLineLength) {
    std::memmove(st.history, st.history + (st.historyEnd - kHalfBandTaps), sizeof st.history[0] * kHalfBandTaps);
    st.historyEnd = kHalfBandTaps;
    st.decimatorLayout.Forget();
  }
  return st.history + st.historyEnd;
}

// Both forms of the history at rest.
inline void ClearHistory(ProcessState& st) {
  std::memset(st.ring, 0, sizeof st.ring);
  st.ringPosition = 0;
  std::memset(st.history, 0, sizeof st.history[0] * kHalfBandTaps);
  st.historyEnd = kHalfBandTaps;
  st.decimatorLayout.Forget();
}

// A buffer at the other processing rate. The section memories and the
// decimator's history hold the old rate's signal, which the new designs would
// ring on (by tens of dB at low band frequencies): they start from rest, the
// bands that run fade in from their dry input, and the trim takes the rate's
// doubling at once (exactly, a power of two) where its glide would overshoot.
inline void TakeRateSwitch(ProcessState& st, const BufferSettings& s) {
  const int32_t previous = st.runningHq;
  st.runningHq = s.hq;
  if (previous == -1 || previous == s.hq) return;
  for (SectionStates& states : st.sections) states = SectionStates{};
  ClearHistory(st);
  for (int band = 1; band <= 7; ++band)
    if (s.mode[band] != 0) st.fadeCounter[band] = s.fadeLength;
  st.trimCurrent = s.hq == 1 ? st.trimCurrent * 2.0 : st.trimCurrent * 0.5;
}

// The byte count a buffer of `frameCount` frames delivers once `dropped`
// bytes of it went to the high-quality latency; ends the dropping.
inline uint32_t DeliveredBytes(ProcessState& st, uint32_t frameCount, uint32_t dropped) {
  uint32_t delivered = frameCount * 8;
  if (st.latencyCount < st.latencyLimit) {
    delivered = 0;
  } else if (st.latencyCount == st.latencyLimit) {
    delivered -= dropped;
    st.latencyCount = st.latencyLimit + 1;
  }
  return delivered;
}

}  // namespace kv
