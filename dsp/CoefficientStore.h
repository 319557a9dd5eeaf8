// The nine filter sections of one assignment.
//
// The designing thread (whichever applies a parameter: the window or drag
// thread in the module, the audio thread in the float formats) keeps the
// full sections (the graph reads their analog part); the audio thread sees only the digital coefficients, published per
// section under a sequence counter (a Seqlock) so that a buffer never mixes
// the coefficients of two designs. Writers serialise among themselves on the
// same counter; the reader never waits for a lock, it only retries a copy
// that a writer overlapped.
//
// Each section also carries what it was designed for: the processing rate
// (hq) and, for the cut bands, the slope. A redesign for another rate reaches
// the sections one by one, and the slope word changes before its band's two
// sections do; the audio thread's held designs (below) take a section only
// where it matches the others, so a buffer never runs a mix of two rates or
// of two slopes.
#pragma once

#include <atomic>
#include <cstdint>

#include "dsp/FilterSection.h"
#include "dsp/Seqlock.h"

namespace kv {

// The designs the audio thread runs with, kept between buffers: all nine
// sections for one rate, each cut band's two sections for one slope.
struct HeldDesigns {
  DigitalCoefficients sections[kSectionCount] = {};
  int32_t hq = -1;  // none held yet
  int32_t b1Slope = 0, b7Slope = 0;
};

class CoefficientStore {
 public:
  const FilterSection& Section(int i) const { return sections_[i]; }
  // Replaces section i, both descriptions, and publishes its digital part
  // with the rate (hq word) and slope it was designed for.
  void Store(int i, const FilterSection& s, int32_t hq, int32_t slope = 0);
  // The audio thread's copy of all nine digital descriptions, each whole.
  void Snapshot(DigitalCoefficients (&out)[kSectionCount]) const;
  // Brings `held` up to date: the rate moves once every section is designed
  // for it, and a band's sections are taken once they match the held rate
  // (and each other's slope); until then the band keeps its held sections.
  void Snapshot(HeldDesigns& held) const;
  // How many stores have completed. A reader that reads it before a snapshot
  // sees every store it counts; one that completes later moves it again.
  uint32_t Publications() const { return publications_.load(std::memory_order_acquire); }

 private:
  struct Published {
    double c[5];
    uint32_t designedFor;  // hq | slope << 1
    uint32_t unused;
  };
  uint32_t Read(int i, DigitalCoefficients& out) const;
  FilterSection sections_[kSectionCount] = {};  // written only by the writer holding the section
  Seqlock<Published> published_[kSectionCount];
  std::atomic<uint32_t> publications_{0};
};

}  // namespace kv
