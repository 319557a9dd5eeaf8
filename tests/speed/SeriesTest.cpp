// Every kernel table's series of sections, and its series for short spans,
// against the reference's section application, bit for bit: runs of 1 to 13
// sections cut into series as the band layout cuts them, over spans from one pair (no steady step) past the
// longest series' start and end steps to a whole chunk, the outputs and
// every section's state after the span.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "dsp/BufferSettings.h"
#include "dsp/FilterDesign.h"
#include "dsp/Kernels.h"
#include "dsp/ProcessingSteps.h"

namespace kv {
namespace {

struct SectionRun {
  DigitalCoefficients digital[kStatesPerPath];
  PairedCoefficients paired[kStatesPerPath];
  SectionStates states[kStatesPerPath];
  PairSection sections[kStatesPerPath];
  __m128d z[512];

  SectionRun(int count, uint32_t n, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0), level(-1e6, 1e6);
    for (int j = 0; j < count; ++j) {
      const double gainDb = -18.0 + 36.0 * unit(random), freqHz = 20.0 * std::pow(1000.0, unit(random));
      digital[j] = DesignPeak(FilterSection{}, gainDb, freqHz, 0.1 + 3.9 * unit(random), 96000.0).digital;
      paired[j] = PairedCoefficients(digital[j]);
      double* memories[4] = {states[j].x1, states[j].x2, states[j].y1, states[j].y2};
      for (double* m : memories) m[0] = level(random), m[1] = level(random);
      sections[j] = {&paired[j], &states[j]};
    }
    for (uint32_t i = 0; i < n; ++i) z[i] = _mm_set_pd(level(random), level(random));
  }
};

TEST(Series, EveryTableEqualsTheSectionsAppliedOneAfterTheOther) {
  std::vector<uint32_t> spans;
  for (uint32_t n = 1; n <= 48; ++n) spans.push_back(n);
  spans.insert(spans.end(), {255, 256, 512});
  for (const Kernels* kernels : BuiltKernels()) {
    if (!kernels->runsOn(DetectCpu())) continue;
    SCOPED_TRACE(kernels->name);
    std::mt19937 random(7);
    for (const bool shortSeries : {false, true})
      for (int count = 1; count <= kStatesPerPath; ++count)
        for (uint32_t n : spans) {
          SectionRun fast(count, n, random);
          SectionRun reference = fast;
          for (int j = 0; j < count; ++j) reference.sections[j] = {&reference.paired[j], &reference.states[j]};
          for (uint32_t i = 0; i < n; ++i) {
            double* pair = reinterpret_cast<double*>(&reference.z[i]);
            for (int j = 0; j < count; ++j)
              for (int path = 0; path < 2; ++path)
                pair[path] = RunSection(reference.digital[j], reference.states[j], path, pair[path]);
          }
          for (int i = 0; i < count;) {
            const int length = (shortSeries ? kernels->nextShortSeriesLength : kernels->nextSeriesLength)(count - i);
            ASSERT_GE(length, 1);
            (shortSeries ? kernels->shortSeries : kernels->series)[length](fast.sections + i, fast.z, n);
            i += length;
          }
          ASSERT_EQ(std::memcmp(fast.z, reference.z, n * sizeof(__m128d)), 0)
              << count << " sections over " << n << " pairs: the outputs" << (shortSeries ? " (short series)" : "");
          ASSERT_EQ(std::memcmp(fast.states, reference.states, count * sizeof(SectionStates)), 0)
              << count << " sections over " << n << " pairs: the states" << (shortSeries ? " (short series)" : "");
        }
  }
}

}  // namespace
}  // namespace kv
