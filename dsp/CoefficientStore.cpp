/*
 * Publishes each section's digital coefficients with a word for the rate and slope behind them,
 * and copies them out for the audio thread. Sections are stored one at a time, so the held
 * snapshot compares these words and keeps its old sections where a redesign is only partly in.
 */
#include "dsp/CoefficientStore.h"

namespace kv {

void CoefficientStore::Store(int i, const FilterSection& s, int32_t hq, int32_t slope) {
  // Bit 0 is the rate, the slope lies above it: hq 1 with slope 3 gives 7.
  const Published p = {{s.digital.b0, s.digital.b1, s.digital.b2, s.digital.a1, s.digital.a2},
                       static_cast<uint32_t>(hq & 1) | static_cast<uint32_t>(slope) << 1,
                       0};
  published_[i].Store(p, [&] { sections_[i] = s; });
  publications_.fetch_add(1, std::memory_order_release);
}

uint32_t CoefficientStore::Read(int i, DigitalCoefficients& out) const {
  const Published p = published_[i].Load();
  out = {p.c[0], p.c[1], p.c[2], p.c[3], p.c[4]};
  return p.designedFor;
}

void CoefficientStore::Snapshot(DigitalCoefficients (&out)[kSectionCount]) const {
  for (int i = 0; i < kSectionCount; ++i) Read(i, out[i]);
}

void CoefficientStore::Snapshot(HeldDesigns& held) const {
  DigitalCoefficients fresh[kSectionCount];
  uint32_t designedFor[kSectionCount];
  bool oneRate = true;
  for (int i = 0; i < kSectionCount; ++i) {
    designedFor[i] = Read(i, fresh[i]);
    oneRate = oneRate && (designedFor[i] & 1u) == (designedFor[0] & 1u);
  }
  // The first snapshot takes what there is.
  const bool first = held.hq == -1;
  if (oneRate || first) held.hq = static_cast<int32_t>(designedFor[0] & 1u);
  const uint32_t rate = static_cast<uint32_t>(held.hq);
  for (int i = kB2; i <= kB6; ++i)
    if (first || (designedFor[i] & 1u) == rate) held.sections[i] = fresh[i];
  for (const int f : {kB1First, kB7First}) {
    // Equal words mean equal rate and slope. With 7 and 5, slopes 3 and 2, the band keeps both
    // held sections and its held slope.
    if (!first && ((designedFor[f] & 1u) != rate || designedFor[f + 1] != designedFor[f])) continue;
    held.sections[f] = fresh[f];
    held.sections[f + 1] = fresh[f + 1];
    (f == kB1First ? held.b1Slope : held.b7Slope) = static_cast<int32_t>(designedFor[f] >> 1);
  }
}

}  // namespace kv
