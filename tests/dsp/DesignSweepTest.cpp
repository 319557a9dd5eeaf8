// Properties every band design shares: stability and finite coefficients over
// everything the tables and hosts can produce, one analog description for any
// rate, and digital designs held below Nyquist.
#include <gtest/gtest.h>

#include <vector>

#include "dsp/FilterDesign.h"
#include "tests/dsp/DesignTestSupport.h"

namespace kv {
namespace {

using test::IsFinite;
using test::IsStable;

// One row gives a design a name for failure messages and fixes its other parameters, so the tests
// vary only frequency and rate. Peaks and shelves return one section, cuts two.
struct BandDesign {
  const char* name;
  std::vector<FilterSection> (*design)(double freqHz, double sampleRate);
};

std::vector<FilterSection> Both(const CutSections& s) { return {s.first, s.repeated}; }

// The peak and shelf gains must not be 0 dB. A peak without gain passes the signal through at any
// rate, and the check that the digital coefficients change with the rate would fail.
const BandDesign kBandDesigns[] = {
    {"peak", [](double f, double fs) { return std::vector{DesignPeak(FilterSection{}, 9.5, f, 1.3, fs)}; }},
    {"low shelf", [](double f, double fs) { return std::vector{DesignLowShelf(-6, f, 2.0, fs)}; }},
    {"high shelf", [](double f, double fs) { return std::vector{DesignHighShelf(6, f, 0.5, fs)}; }},
    {"high-pass 6", [](double f, double fs) { return Both(DesignHighPass(0, f, fs)); }},
    {"high-pass 24", [](double f, double fs) { return Both(DesignHighPass(2, f, fs)); }},
    {"low-pass 12", [](double f, double fs) { return Both(DesignLowPass(1, f, fs)); }},
    {"low-pass 48", [](double f, double fs) { return Both(DesignLowPass(3, f, fs)); }},
};

TEST(DesignSweep, DoubleRateChangesTheDigitalButNotTheAnalogDescription) {
  for (const BandDesign& band : kBandDesigns) {
    const std::vector<FilterSection> normal = band.design(2500, 44100);
    const std::vector<FilterSection> doubled = band.design(2500, 88200);
    // Only the first section has to differ. The repeated section of the 6 and 12 dB/oct cuts is
    // the same pass-through at both rates.
    EXPECT_NE(normal[0].digital, doubled[0].digital) << band.name;
    for (size_t i = 0; i < normal.size(); ++i) EXPECT_EQ(normal[i].analog, doubled[i].analog) << band.name;
  }
}

// A band at or above Nyquist is designed at kMaxDesignFraction of the rate for
// the audio, and at its true frequency for the graph.
TEST(DesignSweep, BandsAtOrAboveNyquistAreDesignedJustBelowIt) {
  EXPECT_EQ(DigitalDesignFrequencyHz(20000, 44100), 20000);
  // The limit here is 14528 Hz, so 20 kHz is pulled down. At 44100 Hz it is 20021 Hz, and 20 kHz
  // stays as it is.
  EXPECT_EQ(DigitalDesignFrequencyHz(20000, 32000), 0.454 * 32000);
  EXPECT_EQ(DigitalDesignFrequencyHz(4000, 8000), 0.454 * 8000);
  for (const BandDesign& band : kBandDesigns) {
    for (double freqHz : {4000.0, 12000.0, 20000.0}) {
      const std::vector<FilterSection> low = band.design(freqHz, 8000);
      const std::vector<FilterSection> limit = band.design(kMaxDesignFraction * 8000, 8000);
      const std::vector<FilterSection> fast = band.design(freqHz, 96000);
      for (size_t i = 0; i < low.size(); ++i) {
        // The three frequencies are all held at 3632 Hz, so the coefficients must equal those of
        // the limit design exactly. At 96 kHz the limit is 43584 Hz, so the fast design holds
        // nothing back.
        EXPECT_EQ(low[i].digital, limit[i].digital) << band.name << " " << freqHz;
        EXPECT_EQ(low[i].analog, fast[i].analog) << band.name << " " << freqHz;
      }
    }
  }
}

TEST(DesignSweep, CutsAreStableAndFiniteEverywhere) {
  for (double rate : test::DesignRates()) {
    for (double freqHz : test::AllFrequenciesHz()) {
      for (int slope = 0; slope <= 3; ++slope) {
        for (const CutSections& s : {DesignHighPass(slope, freqHz, rate), DesignLowPass(slope, freqHz, rate)}) {
          for (const FilterSection* section : {&s.first, &s.repeated}) {
            // Unused repeated sections are checked too. The assertion ends the test at the first
            // failure, so a broken design does not report thousands of combinations.
            ASSERT_TRUE(IsFinite(*section) && IsStable(section->digital))
                << "slope " << slope << " " << freqHz << " Hz at " << rate;
          }
        }
      }
    }
  }
}

// Every gain and width; every sixteenth table frequency plus the top one, at the
// lowest, common and highest rates.
TEST(DesignSweep, PeaksAndShelvesAreStableAndFiniteEverywhere) {
  const std::vector<double> all = test::AllFrequenciesHz();
  std::vector<double> frequencies;
  // This takes indices 0, 16 and so on up to 352. The last index, 364, is not among them, so
  // adding 20 kHz afterwards creates no duplicate and gives 24 frequencies.
  for (size_t i = 0; i < all.size(); i += 16) frequencies.push_back(all[i]);
  frequencies.push_back(all.back());
  for (double rate : {8000.0, 16000.0, 32000.0, 44100.0, 64000.0, 88200.0, 768000.0, 1536000.0}) {
    for (double freqHz : frequencies) {
      for (double gainDb : test::AllGainsDb()) {
        for (double width : test::AllWidths()) {
          // Each peak gets a default section as its predecessor. At 0 dB a peak keeps the
          // predecessor's analog coefficients, so there the finite check sees the default ones.
          for (const FilterSection& s : {DesignPeak(FilterSection{}, gainDb, freqHz, width, rate),
                                         DesignLowShelf(gainDb, freqHz, width, rate),
                                         DesignHighShelf(gainDb, freqHz, width, rate)}) {
            ASSERT_TRUE(IsFinite(s) && IsStable(s.digital))
                << gainDb << " dB " << freqHz << " Hz w " << width << " at " << rate;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace kv
