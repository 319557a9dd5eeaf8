/*
 * Hands filter sections from writers to a reader through a sequence counter per section. Store
 * makes the counter odd, writes the section and its design word, then makes it even again; Read
 * copies until it finds the same even counter before and after. Both Snapshot overloads gather
 * through Read, and the second merges the copies into state the caller keeps between calls.
 */
#include "dsp/CoefficientStore.h"

namespace kv {

static_assert(std::atomic<double>::is_always_lock_free, "coefficients must hand over without locks");

void CoefficientStore::Store(int i, const FilterSection& s, int32_t hq, int32_t slope) {
  Published& p = published_[i];
  uint32_t seq = p.sequence.load(std::memory_order_relaxed);
  // Claim the section: only an even (quiet) counter can be made odd.
  while ((seq & 1u) != 0 ||
         !p.sequence.compare_exchange_weak(seq, seq + 1, std::memory_order_acquire,
                                           std::memory_order_relaxed)) {
    seq = p.sequence.load(std::memory_order_relaxed);
  }
  // Orders the odd counter ahead of the relaxed writes below: a reader that picks up a new
  // coefficient also finds the counter moved and copies again.
  std::atomic_thread_fence(std::memory_order_release);
  sections_[i] = s;
  const double c[5] = {s.digital.b0, s.digital.b1, s.digital.b2, s.digital.a1, s.digital.a2};
  for (int k = 0; k < 5; ++k) p.c[k].store(c[k], std::memory_order_relaxed);
  // hq 1 with slope 3 packs to 7; Snapshot splits it with & 1 and >> 1.
  p.designedFor.store(static_cast<uint32_t>(hq & 1) | static_cast<uint32_t>(slope) << 1, std::memory_order_relaxed);
  // seq still holds the even value from before the claim, so the counter goes from 4 to 5 to 6.
  p.sequence.store(seq + 2, std::memory_order_release);
  publications_.fetch_add(1, std::memory_order_release);
}

uint32_t CoefficientStore::Read(int i, DigitalCoefficients& out) const {
  const Published& p = published_[i];
  double c[5];
  uint32_t designedFor, before, after;
  do {
    before = p.sequence.load(std::memory_order_acquire);
    for (int k = 0; k < 5; ++k) c[k] = p.c[k].load(std::memory_order_relaxed);
    designedFor = p.designedFor.load(std::memory_order_relaxed);
    // Keeps the second counter load behind the data loads; otherwise an overlapping write could go
    // unnoticed.
    std::atomic_thread_fence(std::memory_order_acquire);
    after = p.sequence.load(std::memory_order_relaxed);
  } while ((before & 1u) != 0 || before != after);
  out = {c[0], c[1], c[2], c[3], c[4]};
  return designedFor;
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
  // While rates are mixed the held rate stays, except on the first call, which adopts section 0's.
  if (oneRate || first) held.hq = static_cast<int32_t>(designedFor[0] & 1u);
  const uint32_t rate = static_cast<uint32_t>(held.hq);
  for (int i = kB2; i <= kB6; ++i)
    if (first || (designedFor[i] & 1u) == rate) held.sections[i] = fresh[i];
  for (const int f : {kB1First, kB7First}) {
    // Comparing whole words covers rate and slope together: 6 beside 4 is slope 3 beside slope 2,
    // so the band waits.
    if (!first && ((designedFor[f] & 1u) != rate || designedFor[f + 1] != designedFor[f])) continue;
    held.sections[f] = fresh[f];
    held.sections[f + 1] = fresh[f + 1];
    (f == kB1First ? held.b1Slope : held.b7Slope) = static_cast<int32_t>(designedFor[f] >> 1);
  }
}

}  // namespace kv
