#include "dsp/CoefficientStore.h"

namespace kv {

static_assert(std::atomic<double>::is_always_lock_free, "coefficients must hand over without locks");

void CoefficientStore::Store(int i, const FilterSection& s) {
  Published& p = published_[i];
  uint32_t seq = p.sequence.load(std::memory_order_relaxed);
  // Claim the section: only an even (quiet) counter can be made odd.
  while ((seq & 1u) != 0 ||
         !p.sequence.compare_exchange_weak(seq, seq + 1, std::memory_order_acquire,
                                           std::memory_order_relaxed)) {
    seq = p.sequence.load(std::memory_order_relaxed);
  }
  std::atomic_thread_fence(std::memory_order_release);
  sections_[i] = s;
  const double c[5] = {s.digital.b0, s.digital.b1, s.digital.b2, s.digital.a1, s.digital.a2};
  for (int k = 0; k < 5; ++k) p.c[k].store(c[k], std::memory_order_relaxed);
  p.sequence.store(seq + 2, std::memory_order_release);
}

void CoefficientStore::Snapshot(DigitalCoefficients (&out)[kSectionCount]) const {
  for (int i = 0; i < kSectionCount; ++i) {
    const Published& p = published_[i];
    double c[5];
    uint32_t before, after;
    do {
      before = p.sequence.load(std::memory_order_acquire);
      for (int k = 0; k < 5; ++k) c[k] = p.c[k].load(std::memory_order_relaxed);
      std::atomic_thread_fence(std::memory_order_acquire);
      after = p.sequence.load(std::memory_order_relaxed);
    } while ((before & 1u) != 0 || before != after);
    out[i] = {c[0], c[1], c[2], c[3], c[4]};
  }
}

}  // namespace kv
