#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dsp/FilterDesign.h"
#include "tests/dsp/DesignTestSupport.h"

namespace kv {
namespace {

using test::AnalogDb;
using test::Db;
using test::kTwoPi;

constexpr double kPi = 3.14159265358979;

TEST(PeakDesign, ZeroGainPassesAndKeepsThePreviousAnalogCoefficients) {
  const FilterSection previous = DesignPeak(FilterSection{}, 7.5, 2000, 1.3, 44100);
  for (double zero : {0.0, -0.0}) {
    const FilterSection s = DesignPeak(previous, zero, 500, 0.4, 96000);
    EXPECT_EQ(s.digital, (DigitalCoefficients{1, 0, 0, 0, 0}));
    EXPECT_EQ(s.analog, previous.analog);
  }
}

TEST(PeakDesign, BandEdgeGainIsThreeDbInsideLargeGainsAndHalfOfSmallOnes) {
  struct Case { double gainDb, edgeDb; };
  for (const Case c : {Case{6.00, 3.00}, Case{6.25, 3.25}, Case{-12.00, -9.00}, Case{-6.00, -3.00},
                       Case{-6.25, -3.25}, Case{18.00, 15.00}, Case{0.25, 0.125}}) {
    EXPECT_DOUBLE_EQ(PeakBandEdgeGainDb(c.gainDb), c.edgeDb) << c.gainDb;
  }
}

struct PeakCase {
  double gainDb, freqHz, width, sampleRate;
};

// Covers boosts and cuts above and below 6 dB, the narrowest and widest widths,
// the lowest frequency at the highest rate and bands whose upper edge passes Nyquist.
constexpr PeakCase kPeakCases[] = {
    {12, 1000, 1.0, 48000},   {-12, 100, 0.3, 44100},     {6.25, 5000, 2.0, 96000},
    {-4, 10000, 0.7, 44100},  {18, 16000, 2.0, 44100},    {-18, 12000, 4.0, 48000},
    {3, 20000, 1.0, 44100},   {9, 16, 0.1, 1536000},      {-0.25, 19000, 4.0, 44100},
};

// Gain at pi of the unwarped second-order peak of unit reference gain with gain G
// at w0 and GB at edges dw apart; the digital peak copies it to its Nyquist gain.
double UnwarpedGainAtPi(double G, double GB, double w0, double dw) {
  const double c = (GB * GB - 1) / (G * G - GB * GB);
  const double spread = kPi * kPi - w0 * w0;
  const double x = c * kPi * kPi * dw * dw;
  return std::sqrt((spread * spread + G * G * x) / (spread * spread + x));
}

// Where a magnitude that is monotonic between lo and hi crosses `level`.
template <class Magnitude>
double Crossing(Magnitude magnitude, double lo, double hi, double level) {
  const bool rising = magnitude(lo) < magnitude(hi);
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    ((magnitude(mid) < level) == rising ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

TEST(PeakDesign, DigitalReachesGainAtCentreEdgeGainOverThePrewarpedWidthAndNyquistGain) {
  for (const PeakCase& c : kPeakCases) {
    SCOPED_TRACE(testing::Message() << c.gainDb << " dB " << c.freqHz << " Hz w " << c.width
                                    << " at " << c.sampleRate);
    const DigitalCoefficients d = DesignPeak(FilterSection{}, c.gainDb, c.freqHz, c.width, c.sampleRate).digital;
    const auto magnitude = [&](double w) { return std::abs(DigitalResponse(d, w)); };
    const double w0 = kTwoPi * c.freqHz / c.sampleRate;
    const double G = std::pow(10, c.gainDb / 20);
    const double GB = std::pow(10, PeakBandEdgeGainDb(c.gainDb) / 20);
    EXPECT_NEAR(magnitude(w0), G, 1e-9 * G);

    // The edges at level GB lie the octave width, prewarped for the bilinear
    // transform, apart in the prewarped domain, also where they pass Nyquist.
    const double lower = Crossing(magnitude, 1e-9, w0, GB);
    const double upper = Crossing(magnitude, w0, kPi, GB);
    const double dW = 2 * std::tan(w0 / 2) * std::sinh(0.3465735 * c.width * w0 / std::sin(w0));
    EXPECT_NEAR(std::tan(upper / 2) - std::tan(lower / 2), dW, 1e-6 * dW);

    // Nyquist: the unwarped width, cut short where its upper edge passes pi.
    const double dw = std::min(2 * w0 * std::sinh(0.3465735 * c.width), kPi - w0);
    const double G1 = UnwarpedGainAtPi(G, GB, w0, dw);
    EXPECT_NEAR(magnitude(kPi), G1, 1e-9 * G1);
  }
}

TEST(PeakDesign, AnalogReachesGainAtCentreAndEdgeGainOverTheOctaveWidth) {
  for (const PeakCase& c : kPeakCases) {
    SCOPED_TRACE(testing::Message() << c.gainDb << " dB " << c.freqHz << " Hz w " << c.width);
    const AnalogCoefficients a = DesignPeak(FilterSection{}, c.gainDb, c.freqHz, c.width, c.sampleRate).analog;
    const auto magnitude = [&](double omega) { return std::abs(AnalogResponse(a, omega)); };
    const double W0 = kTwoPi * c.freqHz;
    const double G = std::pow(10, c.gainDb / 20);
    const double GB = std::pow(10, PeakBandEdgeGainDb(c.gainDb) / 20);
    EXPECT_NEAR(magnitude(W0), G, 1e-9 * G);
    EXPECT_NEAR(magnitude(W0 * 1e-6), 1, 1e-9);

    const double lower = Crossing(magnitude, W0 * 1e-3, W0, GB);
    const double upper = Crossing(magnitude, W0, W0 * 1e3, GB);
    const double dOmega = 2 * W0 * std::sinh(0.3465735 * c.width);
    EXPECT_NEAR(upper - lower, dOmega, 1e-9 * dOmega);
    EXPECT_NEAR(std::log2(upper / lower), c.width, 1e-3);
  }
}

// The analog Nyquist-gain term evaluates the peak at pi rad/s, which moves the
// far plateau of the graph for wide peaks below a few hundred hertz; those
// frequencies are left out here.
TEST(PeakDesign, DigitalFollowsTheAnalogWellBelowNyquist) {
  constexpr double kRate = 192000;
  for (double gainDb : {-18.0, -5.0, 7.25, 18.0}) {
    for (double width : {0.1, 1.0, 4.0}) {
      for (double freqHz : {250.0, 1000.0, 2000.0}) {
        const FilterSection s = DesignPeak(FilterSection{}, gainDb, freqHz, width, kRate);
        for (double f = 16; f < 5000; f *= 1.1) {
          ASSERT_NEAR(test::DigitalDb(s.digital, f, kRate), AnalogDb(s.analog, f), 0.05)
              << gainDb << " dB " << freqHz << " Hz w " << width << " at " << f << " Hz";
        }
      }
    }
  }
}

}  // namespace
}  // namespace kv
