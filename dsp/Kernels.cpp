/*
 * Picks the kernel table once, when activeKernels is initialised at load, by turning the
 * processor's feature flags into a table's address, with SSE2 as the fallback.
 */
#include "dsp/Kernels.h"

#include <cpuid.h>

#include <atomic>

#include "dsp/HalfBandDecimator.h"
#include "dsp/StereoSections.h"

namespace kv {

#ifdef KV_AVX_KERNELS
extern const Kernels kAvxKernels;  // dsp/AvxKernels.cpp
#endif

namespace {

const Kernels kSse2{"SSE2", kSeriesKernels, &DecimatePairs};

}  // namespace

std::atomic<const Kernels*> activeKernels{&ChooseKernels(DetectCpu())};

CpuFeatures DetectCpu() {
  CpuFeatures f;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return f;
  const bool osSaves = (c & bit_OSXSAVE) != 0;
  // This test has to come before xgetbv, which raises an invalid-opcode fault unless the system
  // has set OSXSAVE.
  if (!osSaves || (c & bit_AVX) == 0) return f;
  // The system must save the xmm and ymm state on a task switch.
  unsigned low = 0, high = 0;
  asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  // Both state bits are needed: low = 7 passes, low = 3 (xmm without ymm) does not.
  f.avx = (low & 6u) == 6u;
  return f;
}

const Kernels& Sse2Kernels() { return kSse2; }

const Kernels* AvxKernels() {
#ifdef KV_AVX_KERNELS
  return &kAvxKernels;
#else
  return nullptr;
#endif
}

const Kernels& ChooseKernels(CpuFeatures features) {
  return features.avx && AvxKernels() != nullptr ? *AvxKernels() : kSse2;
}

void UseKernels(const Kernels& kernels) { activeKernels.store(&kernels, std::memory_order_relaxed); }

}  // namespace kv
