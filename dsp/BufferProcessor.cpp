#include "dsp/BufferProcessor.h"

#include <cmath>

namespace kv {
namespace {

constexpr double kDenormalGuard = 1e-20;

// Direct form I, evaluated in exactly this order.
inline double RunSection(const DigitalCoefficients& c, SectionState& s, double e) {
  double y = c.b0 * e + kDenormalGuard + c.b1 * s.x1 + c.b2 * s.x2 - c.a1 * s.y1 - c.a2 * s.y2;
  s.x2 = s.x1;
  s.x1 = e;
  s.y2 = s.y1;
  s.y1 = y;
  return y;
}

// How often the repeated section of a cut band runs after its first section.
inline int RepeatsOfSlope(int32_t slope) { return slope == 2 ? 1 : (slope == 3 ? 3 : 0); }

double RunBandSections(const BufferSettings& s, SectionState* states, int band, double e) {
  if (band == 1 || band == 7) {
    int first = band == 1 ? kB1First : kB7First;
    int base = band == 1 ? kB1StateBase : kB7StateBase;
    int repeats = RepeatsOfSlope(band == 1 ? s.b1Slope : s.b7Slope);
    double y = RunSection(s.sections[first], states[base], e);
    for (int r = 1; r <= repeats; ++r) y = RunSection(s.sections[first + 1], states[base + r], y);
    return y;
  }
  return RunSection(s.sections[band], states[StateIndexOfBand(band)], e);
}

void BandStep(ProcessState& st, const BufferSettings& s, int band, double& u, double& v) {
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
    double y = RunBandSections(s, st.pathA, band, u);
    u = f != 0 ? (1.0 - h) * y + h * u : y;
  }
  if (mode == 1 || mode == 3 || mode == 5) {
    double y = RunBandSections(s, st.pathB, band, v);
    v = f != 0 ? (1.0 - h) * y + h * v : y;
  }
  if (f != 0) st.fadeCounter[band] = f - 1;
  if (midSide) {
    double l = u + v, r = u - v;
    u = l;
    v = r;
  }
}

inline void RunBands(ProcessState& st, const BufferSettings& s, double& u, double& v) {
  for (int band = 1; band <= 7; ++band) BandStep(st, s, band, u, v);
}

// Writes one doubled-rate output pair into the rings and advances the shared
// position; returns the new position, which holds the oldest entry.
inline int WriteRings(ProcessState& st, double l, double r) {
  st.ring[0][st.ringPosition] = l;
  st.ring[1][st.ringPosition] = r;
  st.ringPosition = st.ringPosition == kHalfBandTaps - 1 ? 0 : st.ringPosition + 1;
  return st.ringPosition;
}

// 67 symmetric pairs (added before multiplying), then the centre tap.
inline double Decimate(const double* ring, int w) {
  double sum = 0.0;
  for (int t = 0; t < kHalfBandCentre; t += 2) {
    double pair = ring[(w + t) % kHalfBandTaps] + ring[(w + kHalfBandTaps - 1 - t) % kHalfBandTaps];
    sum = sum + kHalfBandSide[(kHalfBandCentre - t - 1) / 2] * pair;
  }
  return sum + kHalfBandCentreTap * ring[(w + kHalfBandCentre) % kHalfBandTaps];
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

void TakeFadeRestarts(ProcessState& st, uint32_t fadeLength) {
  for (int band = 1; band <= 7; ++band) {
    uint32_t requests = st.fadeRestartRequests[band].load(std::memory_order_relaxed);
    if (requests != st.fadeRestartsTaken[band]) {
      st.fadeRestartsTaken[band] = requests;
      st.fadeCounter[band] = fadeLength;
    }
    // The shared fade length may have shrunk at another assignment's start.
    if (st.fadeCounter[band] > fadeLength) st.fadeCounter[band] = fadeLength;
  }
}

}  // namespace

uint32_t ProcessBuffer(ProcessState& st, const BufferSettings& s, Dither& dither, int32_t* frames,
                       uint32_t byteCount) {
  if (byteCount == 0) return 0;
  TakeFadeRestarts(st, s.fadeLength);
  const bool hq = s.hq == 1;
  const uint32_t frameCount = byteCount / 8;
  int32_t* out = frames;
  uint32_t dropped = 0;
  for (uint32_t i = 0; i < frameCount; ++i) {
    if (std::fabs(st.trimCurrent - s.trimTarget) > 0.01)
      st.trimCurrent = s.trimTarget + s.trimCoefficient * (st.trimCurrent - s.trimTarget);
    else
      st.trimCurrent = s.trimTarget;

    double l = static_cast<double>(frames[2 * i]) + kDenormalGuard;
    double r = static_cast<double>(frames[2 * i + 1]) + kDenormalGuard;
    RunBands(st, s, l, r);
    if (hq) {
      int w = WriteRings(st, l, r);
      double stuffedL = 0.0, stuffedR = 0.0;
      l = Decimate(st.ring[0], w);
      r = Decimate(st.ring[1], w);
      RunBands(st, s, stuffedL, stuffedR);
      WriteRings(st, stuffedL, stuffedR);
    }

    uint32_t freshL = dither.Next24();
    uint32_t freshR = dither.Next24();
    uint32_t prevL = st.ditherPrevLeft, prevR = st.ditherPrevRight;
    st.ditherPrevLeft = freshL;
    st.ditherPrevRight = freshR;

    if (st.latencyCount < st.latencyLimit) {
      st.latencyCount += 8;
      dropped += 8;
      continue;
    }

    switch (s.monitor) {
      case 2: r = l; break;
      case 3: l = r; break;
      case 4: l = r = (l + r) * 0.5; break;
      case 5: l = r = (l - r) * 0.5; break;
      default: break;
    }
    out[0] = ToSample(l, st.trimCurrent, freshL, prevL);
    out[1] = ToSample(r, st.trimCurrent, freshR, prevR);
    out += 2;
  }

  uint32_t delivered = frameCount * 8;
  if (st.latencyCount < st.latencyLimit) {
    delivered = 0;
  } else if (st.latencyCount == st.latencyLimit) {
    delivered -= dropped;
    st.latencyCount = st.latencyLimit + 1;
  }
  return delivered;
}

void PrepareForStart(ProcessState& st, const int32_t (&modeWords)[8], double trimTarget,
                     uint32_t latencyLimit) {
  for (int i = 0; i < kStatesPerPath; ++i) st.pathA[i] = st.pathB[i] = SectionState{};
  for (int band = 0; band < 8; ++band) {
    st.fadeCounter[band] = 0;
    st.activeMode[band] = modeWords[band];
    st.fadeRestartsTaken[band] = st.fadeRestartRequests[band].load(std::memory_order_relaxed);
  }
  for (auto& channel : st.ring)
    for (double& x : channel) x = 0.0;
  st.ringPosition = 0;
  st.trimCurrent = trimTarget;
  st.latencyCount = 0;
  st.latencyLimit = latencyLimit;
}

}  // namespace kv
