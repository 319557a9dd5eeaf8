// High-pass (B1) and low-pass (B7) cascades.
//
// Every section is a Butterworth-family prototype in x = s / Omega0, Omega0 the
// band frequency in rad/s. The analog description is that prototype; the digital
// one is its bilinear transform prewarped at the band frequency,
// x = (1 / tan(w0 / 2)) (1 - 1/z) / (1 + 1/z), so graph and audio meet exactly at
// the band frequency and agree wherever the warping is small.
//
//   6 dB/oct   first order.
//   12 dB/oct  second order, Q = 1/sqrt(2).
//   24 dB/oct  fourth-order Butterworth: Q = 1/(2 cos(pi/8)) then 1/(2 cos(3 pi/8)).
//   48 dB/oct  first section once, repeated section three times: three equal pole
//              pairs cannot form a Butterworth, so the cascade is made maximally
//              flat instead. With u = (Omega/Omega0)^2, a low-pass section at
//              r Omega0 with quality Q has 1/|H|^2 = 1 + a u + b u^2, where
//              a = (1/Q^2 - 2)/r^2 and b = 1/r^4. With the first section at Omega0
//              (a1, b1 = 1) and the repeated one at r Omega0 (a2, b2), the u and u^2
//              terms of (1 + a1 u + u^2)(1 + a2 u + b2 u^2)^3 vanish when
//              a1 = -3 a2 and a2 = sqrt((1 + 3 b2) / 6); -3 dB at the band
//              frequency (the product is 2 at u = 1) then fixes r, solved
//              numerically. Result: r = 1.34691089988495, first Q = 1.80570165602891,
//              repeated Q = 0.575056543581397; the passband rises at most 0.012 dB.
//
// The high-pass is the low-pass mirrored by x -> 1/x: the same Qs, with the
// repeated section at Omega0 / r.
#include <algorithm>
#include <cmath>

#include "dsp/DesignConstants.h"
#include "dsp/FilterDesign.h"

namespace kv {
namespace {

struct CutPrototype {
  int firstOrder;
  double firstQ;          // second-order first section only
  double repeatedQ;       // 0: the repeated section is not used
  double repeatedFactor;  // low-pass natural frequency / band frequency
};

constexpr CutPrototype kCutPrototypes[4] = {
    {1, 0, 0, 1},
    {2, 0.707106781186548, 0, 1},
    {2, 0.541196100146197, 1.30656296487638, 1},
    {2, 1.80570165602891, 0.575056543581397, 1.34691089988495},
};

enum class CutKind { HighPass, LowPass };

// One section whose natural frequency is `factor` times the band frequency:
// W0 is the band frequency in rad/s, K its prewarped value tan(w0 / 2).
FilterSection CutSection(CutKind kind, int order, double q, double factor, double W0, double K) {
  const double Wn = factor * W0;
  const double Kn = factor * K;
  const bool highPass = kind == CutKind::HighPass;
  FilterSection section;
  if (order == 1) {
    const double norm = Kn + 1;
    const double b0 = highPass ? 1 / norm : Kn / norm;
    section.digital = {b0, highPass ? -b0 : b0, 0, (Kn - 1) / norm, 0};
    section.analog = AnalogCoefficients{0, highPass ? 1 / Wn : 0, highPass ? 0 : 1, 0, 1 / Wn, 1};
    return section;
  }
  const double Kq = Kn / q;
  const double K2 = Kn * Kn;
  const double norm = 1 + Kq + K2;
  const double b0 = highPass ? 1 / norm : K2 / norm;
  section.digital = {b0, highPass ? -2 * b0 : 2 * b0, b0, 2 * (K2 - 1) / norm, (1 - Kq + K2) / norm};
  const double Wn2 = Wn * Wn;
  section.analog = AnalogCoefficients{highPass ? 1 / Wn2 : 0, 0, highPass ? 0 : 1, 1 / Wn2, 1 / (q * Wn), 1};
  return section;
}

FilterSection PassThrough() {
  FilterSection section;
  section.digital = {1, 0, 0, 0, 0};
  section.analog = AnalogCoefficients{0, 0, 1, 0, 0, 1};
  return section;
}

CutSections DesignCut(CutKind kind, int slopeIndex, double freqHz, double sampleRate) {
  const CutPrototype& p = kCutPrototypes[std::clamp(slopeIndex, 0, 3)];
  const double W0 = kTwoPi * freqHz;
  const double K = std::tan(kTwoPi * DigitalDesignFrequencyHz(freqHz, sampleRate) / sampleRate / 2);
  CutSections sections;
  sections.first = CutSection(kind, p.firstOrder, p.firstQ, 1, W0, K);
  if (p.repeatedQ > 0) {
    const double factor = kind == CutKind::LowPass ? p.repeatedFactor : 1 / p.repeatedFactor;
    sections.repeated = CutSection(kind, 2, p.repeatedQ, factor, W0, K);
  } else {
    sections.repeated = PassThrough();
  }
  return sections;
}

}  // namespace

CutSections DesignHighPass(int slopeIndex, double freqHz, double sampleRate) {
  return DesignCut(CutKind::HighPass, slopeIndex, freqHz, sampleRate);
}

CutSections DesignLowPass(int slopeIndex, double freqHz, double sampleRate) {
  return DesignCut(CutKind::LowPass, slopeIndex, freqHz, sampleRate);
}

}  // namespace kv
