// Peak and shelf designs. Each formula keeps its published evaluation order and
// the shortened constants of DesignConstants.h, so every build computes the
// same bits.
#include "dsp/FilterDesign.h"

#include <cmath>

#include "dsp/DesignConstants.h"

namespace kv {

double DigitalDesignFrequencyHz(double freqHz, double sampleRate) {
  const double limitHz = kMaxDesignFraction * sampleRate;
  return freqHz < limitHz ? freqHz : limitHz;
}

double PeakBandEdgeGainDb(double gainDb) {
  return std::fabs(gainDb) > 6 ? gainDb - 3 * std::fabs(gainDb) / gainDb : gainDb / 2;
}

namespace {

// Squared linear gains of a peak and the differences the design divides by; none
// is 0 while the gain is not 0, since gB then differs from both 0 and g.
struct PeakGains {
  double G2, GB2, F, G00, F00;
};

PeakGains MakePeakGains(double gainDb) {
  const double G = std::pow(10.0, gainDb / 20);
  const double GB = std::pow(10.0, PeakBandEdgeGainDb(gainDb) / 20);
  const double G2 = G * G;
  const double GB2 = GB * GB;
  return {G2, GB2, std::fabs(G2 - GB2), std::fabs(G2 - 1), std::fabs(GB2 - 1)};
}

// Gain at pi of the unwarped second-order peak centred at `centre` with bandwidth
// `bandwidth` (same units); the digital design copies it to its Nyquist frequency.
double NyquistGain(const PeakGains& p, double centre, double bandwidth) {
  const double bw2 = bandwidth * bandwidth;
  const double spread = centre * centre - kPiSquared;
  const double spread2 = spread * spread;
  return std::sqrt((p.G2 * p.F00 * kPiSquared * bw2 / p.F + spread2) /
                   (p.F00 * kPiSquared * bw2 / p.F + spread2));
}

// H(s) = (G1 s^2 + B s + W2) / (s^2 + A s + W2): gain G at s = j*centre, GB at two
// edges `bandwidth` apart around it, G1 at infinity, 1 at 0.
struct PeakPrototype {
  double G1, W2, A, B;
};

PeakPrototype MakePeakPrototype(const PeakGains& p, double G1, double centre, double bandwidth) {
  const double G1sq = G1 * G1;
  const double G11 = std::fabs(p.G2 - G1sq);
  const double F11 = std::fabs(p.GB2 - G1sq);
  const double G01 = std::fabs(p.G2 - G1);
  const double F01 = std::fabs(p.GB2 - G1);
  const double W2 = std::sqrt(G11 / p.G00) * (centre * centre);
  const double U = F11 * (bandwidth * bandwidth) - 2 * W2 * (F01 - std::sqrt(p.F00 * F11));
  const double V = 2 * W2 * (G01 - std::sqrt(p.G00 * G11));
  return {G1, W2, std::sqrt((U + V) / p.F), std::sqrt((p.G2 * U + p.GB2 * V) / p.F)};
}

}  // namespace

FilterSection DesignPeak(const FilterSection& previous, double gainDb, double freqHz,
                         double width, double sampleRate) {
  FilterSection section;
  if (!(std::fabs(gainDb) > 0)) {
    section.digital = {1, 0, 0, 0, 0};
    section.analog = previous.analog;
    return section;
  }
  const PeakGains gains = MakePeakGains(gainDb);
  const double octaves = kHalfLn2 * width;

  // Digital: the prototype in the prewarped domain, then the bilinear transform.
  // Only the Nyquist gain uses the unwarped width, cut short where its upper edge
  // would pass pi; the design's own width is the prewarped octave width.
  const double w0 = kTwoPi * DigitalDesignFrequencyHz(freqHz, sampleRate) / sampleRate;
  double dw = 2 * w0 * std::sinh(octaves);
  if (w0 + dw > kPi) dw = kPi - w0;
  const double dW = 2 * std::tan(w0 / 2) * std::sinh(octaves * w0 / std::sin(w0));
  const PeakPrototype d = MakePeakPrototype(gains, NyquistGain(gains, w0, dw), std::tan(w0 / 2), dW);
  const double n = 1 + d.W2 + d.A;
  section.digital = {(d.G1 + d.W2 + d.B) / n, -2 * (d.G1 - d.W2) / n, (d.G1 - d.B + d.W2) / n,
                     -2 * (1 - d.W2) / n, (1 + d.W2 - d.A) / n};

  // Analog: the same prototype at the true frequency, no prewarping, no limit.
  // Its G1 keeps pi^2 beside rad/s, so it is the peak's gain at pi rad/s: about 1,
  // except for wide peaks at the lowest frequencies.
  const double W0 = kTwoPi * freqHz;
  const double dOmega = 2 * W0 * std::sinh(octaves);
  const PeakPrototype a = MakePeakPrototype(gains, NyquistGain(gains, W0, dOmega), W0, dOmega);
  section.analog = AnalogCoefficients{a.G1, a.B, a.W2, 1, a.A, a.W2};
  return section;
}

namespace {

// Shared terms of the two shelves. The root's argument (A^2 + 1) k + 2 A stays
// positive over all gains and widths the tables offer (smallest at width 4.0 and
// -18 dB, where it is still about 0.0007).
struct ShelfTerms {
  double A, cw, t, W0, q;
};

ShelfTerms MakeShelfTerms(double gainDb, double freqHz, double width, double sampleRate) {
  const double A = std::pow(10.0, gainDb / 40);
  const double w0 = kTwoPi * DigitalDesignFrequencyHz(freqHz, sampleRate) / sampleRate;
  const double S = 0.675 * width;
  const double k = 1 / S - 1;
  const double t = std::sin(w0) * std::sqrt((A * A + 1) * k + 2 * A);
  const double W0 = kTwoPi * freqHz;
  const double q = std::sqrt((1 / A + A) * k + 2) * std::sqrt(A) / W0;
  return {A, std::cos(w0), t, W0, q};
}

}  // namespace

FilterSection DesignLowShelf(double gainDb, double freqHz, double width, double sampleRate) {
  const ShelfTerms s = MakeShelfTerms(gainDb, freqHz, width, sampleRate);
  const double A = s.A, cw = s.cw, t = s.t;
  const double a0 = (A + 1) + (A - 1) * cw + t;
  FilterSection section;
  section.digital = {A * ((A + 1) - (A - 1) * cw + t) / a0, 2 * A * ((A - 1) - (A + 1) * cw) / a0,
                     A * ((A + 1) - (A - 1) * cw - t) / a0, -2 * ((A - 1) + (A + 1) * cw) / a0,
                     ((A + 1) + (A - 1) * cw - t) / a0};
  const double W02 = s.W0 * s.W0;
  section.analog = AnalogCoefficients{A / W02, A * s.q, A * A, A / W02, s.q, 1};
  return section;
}

FilterSection DesignHighShelf(double gainDb, double freqHz, double width, double sampleRate) {
  const ShelfTerms s = MakeShelfTerms(gainDb, freqHz, width, sampleRate);
  const double A = s.A, cw = s.cw, t = s.t;
  const double a0 = (A + 1) - (A - 1) * cw + t;
  FilterSection section;
  section.digital = {A * ((A + 1) + (A - 1) * cw + t) / a0, -2 * A * ((A - 1) + (A + 1) * cw) / a0,
                     A * ((A + 1) + (A - 1) * cw - t) / a0, 2 * ((A - 1) - (A + 1) * cw) / a0,
                     ((A + 1) - (A - 1) * cw - t) / a0};
  const double W02 = s.W0 * s.W0;
  section.analog = AnalogCoefficients{A * A / W02, A * s.q, A, 1 / W02, s.q, A};
  return section;
}

}  // namespace kv
