// The kernels that do most of the work, in one table per instruction set:
// the sections of a series on both lanes, and the half-band decimator. SSE2
// runs everywhere; the AVX table, built where the platform allows it, gives
// the same bits (the same operations in the same order, no fused ones) and
// is chosen once, at load, where the processor and the system support AVX.
#pragma once

#include <emmintrin.h>

#include <atomic>
#include <cstdint>

#include "dsp/ProcessState.h"

namespace kv {

// A series of sections in order over n pairs of z, in flight together.
using SeriesKernel = void (*)(const PairSection* sections, __m128d* z, uint32_t n);

struct Kernels {
  const char* name;
  // Entry K: the series of K sections (1 up to 4 on x86-64, 3 on 32-bit x86).
  const SeriesKernel* series;
  // out[i] for the half-band window of 267 entries that ends at
  // line[newest + 2 i], within the history line. `layout` keeps what the
  // kernel laid out of the line between calls; whoever moves or clears the
  // line's entries forgets it.
  void (*decimatePairs)(const __m128d* line, uint32_t newest, uint32_t count, __m128d* out, DecimatorLayout& layout);
};

struct CpuFeatures {
  bool avx = false;  // the instructions, and the system saving their registers
};

CpuFeatures DetectCpu();
const Kernels& ChooseKernels(CpuFeatures features);
const Kernels& Sse2Kernels();
const Kernels* AvxKernels();  // null where the build has none

// The table in use: ChooseKernels(DetectCpu()) from the start. Tests and
// benchmarks may switch it while no buffer runs.
extern std::atomic<const Kernels*> activeKernels;
inline const Kernels& ActiveKernels() { return *activeKernels.load(std::memory_order_relaxed); }
void UseKernels(const Kernels& kernels);

}  // namespace kv
