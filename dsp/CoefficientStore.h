// The nine filter sections of one assignment.
//
// The designing thread keeps the full sections (the graph reads their analog
// part); the audio thread sees only the digital coefficients, published per
// section under a sequence counter so that a buffer never mixes the
// coefficients of two designs. Writers serialise among themselves on the
// same counter; the reader never waits for a lock, it only retries a copy
// that a writer overlapped.
#pragma once

#include <atomic>
#include <cstdint>

#include "dsp/FilterSection.h"

namespace kv {

class CoefficientStore {
 public:
  const FilterSection& Section(int i) const { return sections_[i]; }
  // Replaces section i, both descriptions, and publishes its digital part.
  void Store(int i, const FilterSection& s);
  // The audio thread's copy of all nine digital descriptions, each whole.
  void Snapshot(DigitalCoefficients (&out)[kSectionCount]) const;

 private:
  struct Published {
    std::atomic<uint32_t> sequence{0};  // odd while a writer is inside
    std::atomic<double> c[5] = {};
  };
  FilterSection sections_[kSectionCount] = {};
  Published published_[kSectionCount];
};

}  // namespace kv
