/*
 * Checks the low and high shelf designs, which share one signature and so run through the same
 * loops. The tests cover zero gain, the plateaus and the midpoint, and the match between the
 * digital and analog descriptions, both through the bilinear frequency mapping and directly far
 * below Nyquist. One test calls no design: it evaluates a square-root argument over the gain and
 * width tables to show that it stays positive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dsp/FilterDesign.h"
#include "tests/dsp/DesignTestSupport.h"

namespace kv {
namespace {

using test::AnalogDb;
using test::DigitalDb;

using ShelfDesign = FilterSection (*)(double, double, double, double);

TEST(ShelfDesign, ZeroGainPassesTheSignalUnchanged) {
  for (ShelfDesign design : {&DesignLowShelf, &DesignHighShelf}) {
    for (double freqHz : {16.0, 1000.0, 20000.0}) {
      for (double width : {0.1, 1.3, 4.0}) {
        const FilterSection s = design(0.0, freqHz, width, 44100);
        EXPECT_EQ(s.digital.b0, 1);
        // Equal numerator and denominator cancel, whatever the poles are. Unlike a peak at 0 dB, a
        // shelf need not have a1 and a2 at zero, so the test compares the two sides instead of
        // expecting fixed values.
        EXPECT_EQ(s.digital.b1, s.digital.a1);
        EXPECT_EQ(s.digital.b2, s.digital.a2);
        EXPECT_EQ(s.analog.n2, s.analog.d2);
        EXPECT_EQ(s.analog.n1, s.analog.d1);
        EXPECT_EQ(s.analog.n0, s.analog.d0);
      }
    }
  }
}

// Width 4.0 (S = 2.7) at -18 dB is the tightest corner of the tables.
TEST(ShelfDesign, SquareRootArgumentStaysPositiveOverTheWholeTable) {
  double smallest = 1e300;
  for (double gainDb : test::AllGainsDb()) {
    for (double width : test::AllWidths()) {
      const double A = std::pow(10.0, gainDb / 40);
      const double k = 1 / (0.675 * width) - 1;
      // At -18 dB and width 4.0, A is 0.3548 and k is -0.6296, which gives -0.7089 + 0.7096 =
      // 0.0007. Width 4.1 would give about -0.0094, so the width table cannot grow by even one
      // step at this gain.
      smallest = std::min(smallest, (A * A + 1) * k + 2 * A);
    }
  }
  EXPECT_GT(smallest, 0);
  EXPECT_LT(smallest, 0.001);
}

// Plateaus at the full gain and at 0 dB, half the gain in dB at the band frequency,
// in both descriptions.
TEST(ShelfDesign, ReachesFullGainOnItsSideHalfAtTheBandFrequencyAndNoneOpposite) {
  struct Case { double gainDb, freqHz, width, sampleRate; };
  constexpr double kTol = 1e-9;
  for (const Case c : {Case{12, 200, 1.3, 44100}, Case{-18, 80, 4.0, 48000}, Case{5.5, 2000, 0.1, 96000},
                       Case{-7.25, 12500, 0.7, 44100}, Case{18, 20000, 2.2, 88200}}) {
    SCOPED_TRACE(testing::Message() << c.gainDb << " dB " << c.freqHz << " Hz w " << c.width);
    const FilterSection low = DesignLowShelf(c.gainDb, c.freqHz, c.width, c.sampleRate);
    const FilterSection high = DesignHighShelf(c.gainDb, c.freqHz, c.width, c.sampleRate);
    const double nyquist = c.sampleRate / 2;

    // The bilinear transform maps DC to analog zero and Nyquist to infinity, so the digital shelf
    // reaches both plateaus exactly.
    EXPECT_NEAR(DigitalDb(low.digital, 0, c.sampleRate), c.gainDb, kTol);
    EXPECT_NEAR(DigitalDb(low.digital, c.freqHz, c.sampleRate), c.gainDb / 2, kTol);
    EXPECT_NEAR(DigitalDb(low.digital, nyquist, c.sampleRate), 0, kTol);
    EXPECT_NEAR(DigitalDb(high.digital, 0, c.sampleRate), 0, kTol);
    EXPECT_NEAR(DigitalDb(high.digital, c.freqHz, c.sampleRate), c.gainDb / 2, kTol);
    EXPECT_NEAR(DigitalDb(high.digital, nyquist, c.sampleRate), c.gainDb, kTol);

    // The analog shelf only approaches its plateaus, so it is read 10000 times below and above the
    // band frequency, with a looser tolerance.
    EXPECT_NEAR(AnalogDb(low.analog, c.freqHz * 1e-4), c.gainDb, 1e-5);
    EXPECT_NEAR(AnalogDb(low.analog, c.freqHz), c.gainDb / 2, kTol);
    EXPECT_NEAR(AnalogDb(low.analog, c.freqHz * 1e4), 0, 1e-5);
    EXPECT_NEAR(AnalogDb(high.analog, c.freqHz * 1e-4), 0, 1e-5);
    EXPECT_NEAR(AnalogDb(high.analog, c.freqHz), c.gainDb / 2, kTol);
    EXPECT_NEAR(AnalogDb(high.analog, c.freqHz * 1e4), c.gainDb, 1e-5);
  }
}

// The digital shelf is the analog one with frequencies mapped by the bilinear
// transform prewarped at the band frequency.
TEST(ShelfDesign, DigitalIsTheAnalogPrewarpedAtTheBandFrequency) {
  for (ShelfDesign design : {&DesignLowShelf, &DesignHighShelf}) {
    for (double gainDb : {-18.0, 4.5, 18.0}) {
      for (double width : {0.1, 1.3, 4.0}) {
        for (double freqHz : {16.0, 1000.0, 15000.0}) {
          const FilterSection s = design(gainDb, freqHz, width, 44100);
          const double k = std::tan(test::kTwoPi * freqHz / 44100 / 2);
          // The sweep must stay below the 22050 Hz Nyquist frequency, where the tangent in the
          // mapping grows without bound.
          for (double f = 10; f < 22000; f *= 1.25) {
            const double mappedHz = freqHz * std::tan(test::kTwoPi * f / 44100 / 2) / k;
            // A shelf has no stopband hundreds of dB down, so a fixed tolerance is enough here,
            // without a part that grows with the level.
            ASSERT_NEAR(DigitalDb(s.digital, f, 44100), AnalogDb(s.analog, mappedHz), 1e-6)
                << gainDb << " dB " << freqHz << " Hz w " << width << " at " << f << " Hz";
          }
        }
      }
    }
  }
}

TEST(ShelfDesign, DigitalFollowsTheAnalogWellBelowNyquist) {
  constexpr double kRate = 192000;
  for (ShelfDesign design : {&DesignLowShelf, &DesignHighShelf}) {
    for (double gainDb : {-18.0, -3.0, 9.5, 18.0}) {
      for (double width : {0.1, 1.3, 4.0}) {
        for (double freqHz : {40.0, 1000.0, 2000.0}) {
          const FilterSection s = design(gainDb, freqHz, width, kRate);
          for (double f = 16; f < 5000; f *= 1.1) {
            ASSERT_NEAR(DigitalDb(s.digital, f, kRate), AnalogDb(s.analog, f), 0.15)
                << gainDb << " dB " << freqHz << " Hz w " << width << " at " << f << " Hz";
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace kv
