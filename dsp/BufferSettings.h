// The words and values one buffer runs with, taken once at its start.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "dsp/FilterSection.h"

namespace kv {

// A section's coefficients as lane pairs, in the order the section uses
// them, for the kernels that run both lanes at once.
struct alignas(16) PairedCoefficients {
  __m128d b0, b1, b2, a1, a2, guard;
  PairedCoefficients() = default;
  explicit PairedCoefficients(const DigitalCoefficients& c)
      : b0(_mm_set1_pd(c.b0)), b1(_mm_set1_pd(c.b1)), b2(_mm_set1_pd(c.b2)), a1(_mm_set1_pd(c.a1)),
        a2(_mm_set1_pd(c.a2)), guard(_mm_set1_pd(kDenormalGuard)) {}
};

struct BufferSettings {
  int32_t mode[8] = {};  // channel mode words of bands 1..7
  int32_t b1Slope = 0, b7Slope = 0, monitor = 0, hq = 0;
  double trimTarget = 1.0;
  double trimCoefficient = 0.0;
  uint32_t fadeLength = 0;
  DigitalCoefficients sections[kSectionCount];
  // The sections as the kernels read them: whoever sets `sections` pairs
  // them (PairSections), once per change rather than once per run.
  PairedCoefficients paired[kSectionCount];
};

inline void PairSections(BufferSettings& s) {
  for (int i = 0; i < kSectionCount; ++i) s.paired[i] = PairedCoefficients(s.sections[i]);
}

}  // namespace kv
