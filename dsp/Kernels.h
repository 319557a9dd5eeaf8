// The kernels that do most of the work, in one table per instruction set:
// the sections of a series, the half-band decimator, the requantisation and
// the float channels' conversions.
// SSE2 runs everywhere; AVX (the same sections in VEX encoding), AVX2 (two
// sections per register) and AVX-512 (four) give the same bits: the same
// operations in the same order, no fused ones. The widest the processor and the system
// support is chosen once, at load.
#pragma once

#include <emmintrin.h>

#include <atomic>
#include <cstdint>
#include <span>

#include "dsp/ProcessState.h"

namespace kv {

// A series of sections in order over n pairs of z, in flight together.
using SeriesKernel = void (*)(const PairSection* sections, __m128d* z, uint32_t n);

struct CpuFeatures {
  // The instructions, and the system saving their registers.
  bool avx = false, avx2 = false, avx512f = false;
};

struct Kernels {
  const char* name;
  // Entry K: the series of K sections, K up to what nextSeriesLength gives.
  const SeriesKernel* series;
  // How many of `left` sections of a run go into the next series.
  int (*nextSeriesLength)(int left);
  // The same for spans of fewer than shortSpan passes, where a series of
  // wide registers would pay for the steps its lagging sections run beyond
  // the span: sections that lag one sample each, a few to a series.
  const SeriesKernel* shortSeries;
  int (*nextShortSeriesLength)(int left);
  uint32_t shortSpan;
  // out[i] for the half-band window of 267 entries that ends at
  // line[newest + 2 i], within the history line. `layout` keeps what the
  // kernel laid out of the line between calls; whoever moves or clears the
  // line's entries forgets it.
  void (*decimatePairs)(const __m128d* line, uint32_t newest, uint32_t count, __m128d* out, DecimatorLayout& layout);
  // RequantisePairs (dsp/SampleConversion.h) on the table's registers.
  void (*requantisePairs)(const __m128d* y, uint32_t n, const double* trims, const double& trim, const uint32_t* draws,
                          int32_t* out);
  // ReadFloatFrames and StoreFloatFrames (dsp/FloatFrames.h) on the table's registers.
  void (*readFloatFrames)(const float* l, const float* r, uint32_t n, __m128d* z, uint32_t step);
  void (*storeFloatFrames)(const __m128d* y, uint32_t n, const double& factor, float* l, float* r);
  bool (*runsOn)(const CpuFeatures& features);
};

CpuFeatures DetectCpu();
// Every table the build carries, narrowest first; SSE2 is always the first.
std::span<const Kernels* const> BuiltKernels();
const Kernels& Sse2Kernels();
// The widest table that runs with `features`.
const Kernels& ChooseKernels(CpuFeatures features);
// The table named `name` (as Kernels::name, any case) where it runs with
// `features`, else null.
const Kernels* UsableKernelsNamed(const char* name, CpuFeatures features);

// The table in use, from the start ChooseKernels(DetectCpu()) unless the
// environment variable KARVELO_KERNELS names another table the processor
// runs (to compare or rule out a table). Tests and benchmarks may switch it
// while no buffer runs.
extern std::atomic<const Kernels*> activeKernels;
inline const Kernels& ActiveKernels() { return *activeKernels.load(std::memory_order_relaxed); }
void UseKernels(const Kernels& kernels);

}  // namespace kv
