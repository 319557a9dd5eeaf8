/*
 * Checks the high-pass and low-pass designs at slope indices 0 to 3, which stand for 6, 12, 24 and
 * 48 dB/oct. Each design returns a first and a repeated section, and the helpers here add their
 * levels in dB, counting the repeated one as often as the slope uses it. The tests look at the
 * sections' Q and frequency, then at the whole cascade: half power at the band frequency,
 * steepness, passband peak and the match between digital and analog responses. A change to the
 * number of repeats must reach RepeatCount, or the cascade tests measure a different filter.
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

using CutDesign = CutSections (*)(int, double, double);

constexpr double kHalfPowerDb = -3.01029995663981;  // 10 log10(1/2)

// The cascade as processing and graph use it: first, then the repeated section
// once for 24 dB/oct and three times for 48 dB/oct.
int RepeatCount(int slopeIndex) { return slopeIndex == 2 ? 1 : slopeIndex == 3 ? 3 : 0; }

double CascadeAnalogDb(const CutSections& s, int slopeIndex, double freqHz) {
  // Sections in series multiply their magnitudes, so their dB levels add. At slope index 3 this is
  // the first section plus three times the repeated one, 2 + 3 * 2 = order 8.
  return AnalogDb(s.first.analog, freqHz) + RepeatCount(slopeIndex) * AnalogDb(s.repeated.analog, freqHz);
}

double CascadeDigitalDb(const CutSections& s, int slopeIndex, double freqHz, double sampleRate) {
  return DigitalDb(s.first.digital, freqHz, sampleRate) +
         RepeatCount(slopeIndex) * DigitalDb(s.repeated.digital, freqHz, sampleRate);
}

// Q and natural frequency of a second-order analog section (D2 s^2 + D1 s + 1).
double SectionQ(const AnalogCoefficients& a) { return std::sqrt(a.d2.real()) / a.d1.real(); }
// With D0 = 1 the natural frequency is 1 / sqrt(D2) in rad/s, and D1 = sqrt(D2) / Q. Both helpers
// therefore need a second-order section whose D0 is 1.
double SectionFreqHz(const AnalogCoefficients& a) { return 1 / std::sqrt(a.d2.real()) / test::kTwoPi; }

TEST(CutDesign, SixDbPerOctaveIsFirstOrderAndUnusedRepeatedSectionsPassThrough) {
  for (CutDesign design : {&DesignHighPass, &DesignLowPass}) {
    const CutSections six = design(0, 1000, 48000);
    EXPECT_EQ(six.first.digital.b2, 0);
    EXPECT_EQ(six.first.digital.a2, 0);
    EXPECT_EQ(six.first.analog.n2, 0.0);
    EXPECT_EQ(six.first.analog.d2, 0.0);
    for (int slope : {0, 1}) {
      const CutSections s = design(slope, 1000, 48000);
      EXPECT_EQ(s.repeated.digital, (DigitalCoefficients{1, 0, 0, 0, 0}));
      EXPECT_EQ(s.repeated.analog, (AnalogCoefficients{0, 0, 1, 0, 0, 1}));
    }
  }
}

// The chosen prototypes: Butterworth for 12 and 24 dB/oct; for 48 dB/oct the
// maximally flat cascade of one section and three equal ones, whose repeated
// section lies 1.3469 times above the band frequency for the low-pass (below for
// the high-pass).
TEST(CutDesign, SectionsHaveTheChosenQualityFactorsAndFrequencies) {
  struct Case { int slope; double firstQ, repeatedQ, lowPassFactor; };
  constexpr double kFreqHz = 1000;
  // In the 48 dB/oct case the first section alone stands at its Q at the band frequency, 20
  // log10(1.8057) = +5.13 dB. Each repeated section gives about -2.71 dB there, so the sum is 5.13
  // - 8.14 = -3.01 dB. Changing one of the three numbers alone moves the half-power point.
  for (const Case c : {Case{1, 0.707106781186548, 0, 0}, Case{2, 0.541196100146197, 1.30656296487638, 1},
                       Case{3, 1.80570165602891, 0.575056543581397, 1.34691089988495}}) {
    SCOPED_TRACE(c.slope);
    const CutSections lp = DesignLowPass(c.slope, kFreqHz, 48000);
    const CutSections hp = DesignHighPass(c.slope, kFreqHz, 48000);
    for (const CutSections* s : {&lp, &hp}) {
      EXPECT_NEAR(SectionQ(s->first.analog), c.firstQ, 1e-13);
      EXPECT_NEAR(SectionFreqHz(s->first.analog), kFreqHz, 1e-9);
    }
    // The 12 dB/oct case has a pass-through as its repeated section. Its D2 and D1 are 0, so
    // SectionQ would return 0 / 0.
    if (c.repeatedQ == 0) continue;
    EXPECT_NEAR(SectionQ(lp.repeated.analog), c.repeatedQ, 1e-13);
    EXPECT_NEAR(SectionQ(hp.repeated.analog), c.repeatedQ, 1e-13);
    EXPECT_NEAR(SectionFreqHz(lp.repeated.analog), kFreqHz * c.lowPassFactor, 1e-9);
    // The high-pass mirrors the low-pass about the band frequency, so the factor divides: 1346.9
    // Hz for the low-pass becomes 742.4 Hz here.
    EXPECT_NEAR(SectionFreqHz(hp.repeated.analog), kFreqHz / c.lowPassFactor, 1e-9);
  }
}

TEST(CutDesign, HalfPowerAtTheBandFrequencyForEverySlope) {
  for (CutDesign design : {&DesignHighPass, &DesignLowPass}) {
    for (int slope = 0; slope <= 3; ++slope) {
      // 18 kHz is still below 0.454 * 44100 = 20021 Hz, where digital designs are held, so the
      // digital half-power point lies at the band frequency itself.
      for (double freqHz : {16.0, 1000.0, 18000.0}) {
        for (double rate : {44100.0, 96000.0}) {
          const CutSections s = design(slope, freqHz, rate);
          EXPECT_NEAR(CascadeAnalogDb(s, slope, freqHz), kHalfPowerDb, 1e-9) << slope << " " << freqHz;
          EXPECT_NEAR(CascadeDigitalDb(s, slope, freqHz, rate), kHalfPowerDb, 1e-7) << slope << " " << freqHz;
        }
      }
    }
  }
}

TEST(CutDesign, FallsAtSixDbPerOctavePerOrderFarFromTheBandFrequency) {
  constexpr double kFreqHz = 1000;
  constexpr int kOrder[] = {1, 2, 4, 8};
  for (int slope = 0; slope <= 3; ++slope) {
    const double slopeDb = kOrder[slope] * 20 * std::log10(2.0);
    const CutSections lp = DesignLowPass(slope, kFreqHz, 48000);
    const CutSections hp = DesignHighPass(slope, kFreqHz, 48000);
    EXPECT_NEAR(CascadeAnalogDb(lp, slope, 1024 * kFreqHz) - CascadeAnalogDb(lp, slope, 2048 * kFreqHz),
                slopeDb, 0.001);
    EXPECT_NEAR(CascadeAnalogDb(hp, slope, kFreqHz / 1024) - CascadeAnalogDb(hp, slope, kFreqHz / 2048),
                slopeDb, 0.001);
    // The digital high-pass shows the same slope.
    const CutSections hpDigital = DesignHighPass(slope, kFreqHz, 48000);
    // Only the high-pass is measured digitally. The low-pass points used above start at 1.024 MHz,
    // far past the 24 kHz Nyquist frequency, and the bilinear transform steepens a low-pass on its
    // way there.
    EXPECT_NEAR(CascadeDigitalDb(hpDigital, slope, kFreqHz / 128, 48000) -
                    CascadeDigitalDb(hpDigital, slope, kFreqHz / 256, 48000),
                slopeDb, 0.001);
  }
}

// No slope lifts its passband by more than 0.1 dB; the 48 dB/oct cascade
// peaks at about 0.012 dB.
TEST(CutDesign, PassbandNeverRisesAboveAZeroPointOneDbPeak) {
  constexpr double kFreqHz = 1000;
  for (int slope = 0; slope <= 3; ++slope) {
    const CutSections lp = DesignLowPass(slope, kFreqHz, 44100);
    const CutSections hp = DesignHighPass(slope, kFreqHz, 44100);
    double highest = -1e300;
    for (double f = 1; f < 22000; f *= 1.002) {
      highest = std::max({highest, CascadeAnalogDb(lp, slope, f), CascadeAnalogDb(hp, slope, f),
                          CascadeDigitalDb(lp, slope, f, 44100), CascadeDigitalDb(hp, slope, f, 44100)});
    }
    EXPECT_LT(highest, 0.1) << slope;
    if (slope == 3) {
      // The two-sided check makes sure the sweep really meets the peak; its steps of 0.2 percent
      // are fine enough for that.
      EXPECT_NEAR(highest, 0.0117, 0.001);
    }
  }
}

// The digital cascade is the analog one with frequencies mapped by the bilinear
// transform prewarped at the band frequency.
TEST(CutDesign, DigitalIsTheAnalogPrewarpedAtTheBandFrequency) {
  for (CutDesign design : {&DesignHighPass, &DesignLowPass}) {
    for (int slope = 0; slope <= 3; ++slope) {
      for (double freqHz : {16.0, 1000.0, 15000.0}) {
        const CutSections s = design(slope, freqHz, 44100);
        const double k = std::tan(test::kTwoPi * freqHz / 44100 / 2);
        for (double f = 10; f < 22000; f *= 1.25) {
          // A digital frequency f behaves like the analog frequency with the same tan(w / 2),
          // scaled so that the band frequency maps to itself. For a 15 kHz band, 10 Hz maps to
          // about 5.87 Hz.
          const double mappedHz = freqHz * std::tan(test::kTwoPi * f / 44100 / 2) / k;
          const double analogDb = CascadeAnalogDb(s, slope, mappedHz);
          EXPECT_NEAR(CascadeDigitalDb(s, slope, f, 44100), analogDb, 1e-6 + 1e-9 * std::fabs(analogDb))
              << slope << " " << freqHz << " Hz at " << f << " Hz";
        }
      }
    }
  }
}

TEST(CutDesign, DigitalFollowsTheAnalogWellBelowNyquist) {
  constexpr double kRate = 192000;
  for (CutDesign design : {&DesignHighPass, &DesignLowPass}) {
    for (int slope = 0; slope <= 3; ++slope) {
      for (double freqHz : {40.0, 1000.0, 2000.0}) {
        const CutSections s = design(slope, freqHz, kRate);
        for (double f = 16; f < 5000; f *= 1.1) {
          const double analogDb = CascadeAnalogDb(s, slope, f);
          if (analogDb < -60) continue;  // deep in the stopband only the warping shows
          ASSERT_NEAR(CascadeDigitalDb(s, slope, f, kRate), analogDb, 0.15)
              << slope << " " << freqHz << " Hz at " << f << " Hz";
        }
      }
    }
  }
}

}  // namespace
}  // namespace kv
