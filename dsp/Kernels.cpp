/*
 * Chooses one kernel table at load and publishes it through an atomic pointer. Detection turns
 * processor and system support into flags, which each table's runsOn judges; a usable table named
 * in the environment goes before the widest.
 */
#include "dsp/Kernels.h"

#include <cpuid.h>

#include <atomic>
#include <cctype>
#include <cstdlib>

#include "dsp/FloatFrames.h"
#include "dsp/HalfBandDecimator.h"
#include "dsp/SampleConversion.h"
#include "dsp/StereoSections.h"

namespace kv {

#ifdef KV_WIDE_KERNELS
// dsp/AvxKernels.cpp, dsp/Avx2Kernels.cpp, dsp/Avx512Kernels.cpp
extern const Kernels kAvxKernels, kAvx2Kernels, kAvx512Kernels;
#endif

namespace {

bool Always(const CpuFeatures&) { return true; }

// With shortSpan 0 no span counts as short, so the short entries just repeat the ordinary ones.
const Kernels kSse2{"SSE2", kSeriesKernels, &NextSeriesLength, kSeriesKernels,   &NextSeriesLength,
                    0,      &DecimatePairs, &RequantisePairs,  &ReadFloatFrames, &StoreFloatFrames,
                    &Always};

// The order decides the choice: ChooseKernels keeps the last table that runs, so a wider one must
// come later.
constexpr const Kernels* kBuilt[] = {
    &kSse2,
#ifdef KV_WIDE_KERNELS
    &kAvxKernels, &kAvx2Kernels, &kAvx512Kernels,
#endif
};

// The extended control register 0: which register states the system saves.
uint64_t SavedStates() {
  unsigned low = 0, high = 0;
  // This instruction faults unless the system has enabled it, so DetectCpu tests the OSXSAVE bit
  // before calling here.
  asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (static_cast<uint64_t>(high) << 32) | low;
}

bool SameNameAnyCase(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  // True only if both strings ended together: "avx" against "AVX2" stops at the 2 and differs.
  return *a == *b;
}

const Kernels& KernelsAtLoad() {
  const CpuFeatures features = DetectCpu();
  const char* named = std::getenv("KARVELO_KERNELS");
  const Kernels* chosen = named != nullptr ? UsableKernelsNamed(named, features) : nullptr;
  // An unknown name, or a table this processor cannot run, falls back to the automatic choice.
  return chosen != nullptr ? *chosen : ChooseKernels(features);
}

}  // namespace

std::atomic<const Kernels*> activeKernels{&KernelsAtLoad()};

CpuFeatures DetectCpu() {
  CpuFeatures f;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return f;
  if ((c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) return f;
  const uint64_t saved = SavedStates();
  // xmm and ymm state; for AVX-512 also the mask registers and all of zmm.
  f.avx = (saved & 0x6) == 0x6;
  // The wider flags are set only past this point, so neither is ever true without avx.
  if (!f.avx || __get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return f;
  f.avx2 = (b & bit_AVX2) != 0;
  // 0xE6 is the 0x6 above plus 0xE0: a saved value of 0x7 gives avx but not avx512f.
  f.avx512f = (b & bit_AVX512F) != 0 && (saved & 0xE6) == 0xE6;
  return f;
}

std::span<const Kernels* const> BuiltKernels() { return kBuilt; }

const Kernels& Sse2Kernels() { return kSse2; }

const Kernels& ChooseKernels(CpuFeatures features) {
  const Kernels* widest = &kSse2;
  for (const Kernels* k : kBuilt)
    if (k->runsOn(features)) widest = k;
  return *widest;
}

const Kernels* UsableKernelsNamed(const char* name, CpuFeatures features) {
  for (const Kernels* k : kBuilt)
    if (SameNameAnyCase(k->name, name) && k->runsOn(features)) return k;
  return nullptr;
}

void UseKernels(const Kernels& kernels) { activeKernels.store(&kernels, std::memory_order_relaxed); }

}  // namespace kv
