/*
 * Filters interleaved stereo frames in place, one at a time, and resets the state it runs on for a
 * start. Both ways to start build the same settings in StartNow and apply them in Prepare:
 * PrepareForStart at once, RequestStart by posting them for TakeStartRequest to apply before a
 * buffer. Filter memories, rings, trim and previous dither values stay in ProcessState from one
 * buffer to the next.
 */
#include "dsp/BufferProcessor.h"

#include "dsp/ProcessingSteps.h"

namespace kv {
namespace {

inline void RunBands(ProcessState& st, const BufferSettings& s, double& u, double& v) {
  for (int band = 1; band <= 7; ++band) BandStep(st, s, band, u, v);
}

// Writes one doubled-rate output pair into the rings and advances the shared
// position; returns the new position, which holds the oldest entry.
inline int WriteRings(ProcessState& st, double l, double r) {
  st.ring[st.ringPosition][0] = l;
  st.ring[st.ringPosition][1] = r;
  st.ringPosition = st.ringPosition == kHalfBandTaps - 1 ? 0 : st.ringPosition + 1;
  return st.ringPosition;
}

// 67 symmetric pairs (added before multiplying), then the centre tap;
// channel c of the rings.
inline double Decimate(const double (*ring)[2], int c, int w) {
  double sum = 0.0;
  for (int t = 0; t < kHalfBandCentre; t += 2) {
    // w is the oldest entry, so t = 0 pairs the oldest with the newest. The side taps are stored
    // from the centre outwards: that first pair takes index 66, the last index 0.
    double pair = ring[(w + t) % kHalfBandTaps][c] + ring[(w + kHalfBandTaps - 1 - t) % kHalfBandTaps][c];
    sum = sum + kHalfBandSide[(kHalfBandCentre - t - 1) / 2] * pair;
  }
  return sum + kHalfBandCentreTap * ring[(w + kHalfBandCentre) % kHalfBandTaps][c];
}

}  // namespace

uint32_t ProcessBuffer(ProcessState& st, const BufferSettings& s, Dither& dither, int32_t* frames,
                       uint32_t byteCount) {
  if (byteCount == 0) return 0;
  TakeFadeRestarts(st, s.fadeLength);
  TakeRateSwitch(st, s);
  const bool hq = s.hq == 1;
  const uint32_t frameCount = byteCount / 8;
  // Falls behind the read position by the dropped frames and never passes it, so no unread input
  // is overwritten.
  int32_t* out = frames;
  uint32_t dropped = 0;
  for (uint32_t i = 0; i < frameCount; ++i) {
    SmoothTrim(st, s);

    double l = static_cast<double>(frames[2 * i]) + kDenormalGuard;
    double r = static_cast<double>(frames[2 * i + 1]) + kDenormalGuard;
    RunBands(st, s, l, r);
    if (hq) {
      int w = WriteRings(st, l, r);
      double stuffedL = 0.0, stuffedR = 0.0;
      l = Decimate(st.ring, 0, w);
      r = Decimate(st.ring, 1, w);
      // Gives no output of its own, but must run after the decimation: it moves the filter
      // memories on, and later frames' decimations read its pair.
      RunBands(st, s, stuffedL, stuffedR);
      WriteRings(st, stuffedL, stuffedR);
    }

    // Drawn before the latency check, so a dropped frame uses up random values too and becomes the
    // previous one for the next.
    uint32_t freshL = dither.Next24();
    uint32_t freshR = dither.Next24();
    uint32_t prevL = st.ditherPrevLeft, prevR = st.ditherPrevRight;
    st.ditherPrevLeft = freshL;
    st.ditherPrevRight = freshR;

    // Counted in bytes, 8 per frame: a limit of 20 drops three frames, at counts 0, 8 and 16.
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

  return DeliveredBytes(st, frameCount, dropped);
}

namespace {

void Prepare(ProcessState& st, const StartSettings& start) {
  for (SectionStates& states : st.sections) states = SectionStates{};
  for (int band = 0; band < 8; ++band) {
    st.fadeCounter[band] = 0;
    st.activeMode[band] = start.modeWords[band];
    // Restarts requested before the start count as taken; later ones do not.
    st.fadeRestartsTaken[band] = start.fadeRestartsSeen[band];
  }
  ClearHistory(st);
  st.plan.settings = nullptr;  // laid out with the active modes of before
  st.trimCurrent = start.trimTarget;
  st.latencyCount = 0;
  st.latencyLimit = start.latencyLimit;
  st.runningHq = -1;
}

StartSettings StartNow(const ProcessState& st, const int32_t (&modeWords)[8], double trimTarget,
                       uint32_t latencyLimit) {
  StartSettings start = {};
  for (int band = 0; band < 8; ++band) {
    start.modeWords[band] = modeWords[band];
    start.fadeRestartsSeen[band] = st.fadeRestartRequests[band].load(std::memory_order_relaxed);
  }
  start.trimTarget = trimTarget;
  start.latencyLimit = latencyLimit;
  return start;
}

}  // namespace

void PrepareForStart(ProcessState& st, const int32_t (&modeWords)[8], double trimTarget,
                     uint32_t latencyLimit) {
  Prepare(st, StartNow(st, modeWords, trimTarget, latencyLimit));
}

void RequestStart(ProcessState& st, const int32_t (&modeWords)[8], double trimTarget, uint32_t latencyLimit) {
  st.startRequest.Store(StartNow(st, modeWords, trimTarget, latencyLimit));
}

bool TakeStartRequest(ProcessState& st) {
  if (st.startRequest.Version() == st.startTaken) return false;
  StartSettings start;
  uint32_t version;
  if (!st.startRequest.TryLoad(start, version)) return false;
  // The version loaded with the copy, which may be newer than the one compared above. After a
  // failed load startTaken stays unchanged, so the next call tries again.
  st.startTaken = version;
  Prepare(st, start);
  return true;
}

}  // namespace kv
