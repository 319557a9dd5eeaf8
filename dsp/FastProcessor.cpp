// The module's processor: its interleaved buffer of 24-bit samples in 32-bit
// words as the chunk pipeline's input and output stages (dsp/ChunkPipeline.h),
// filtered in place and requantised with the module's dither.
#include <emmintrin.h>

#include "dsp/BufferProcessor.h"
#include "dsp/ChunkPipeline.h"

namespace kv {
namespace {

inline __m128d LoadFrame(const int32_t* frame) {
  return _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(frame)));
}

struct IntegerStages {
  Dither& dither;
  int32_t* frames;

  Dither* DitherSource() const { return &dither; }

  template <bool kHq>
  void Read(uint32_t start, uint32_t n, __m128d* z) const {
    const int32_t* in = frames + 2 * start;
    const __m128d guard = _mm_set1_pd(kDenormalGuard);
    if (kHq) {
      for (uint32_t i = 0; i < n; ++i) {
        z[2 * i] = _mm_add_pd(LoadFrame(in + 2 * i), guard);
        z[2 * i + 1] = _mm_setzero_pd();
      }
    } else {
#pragma GCC unroll 4
      for (uint32_t i = 0; i < n; ++i) z[i] = _mm_add_pd(LoadFrame(in + 2 * i), guard);
    }
  }

  void Write(uint32_t at, __m128d* y, uint32_t from, uint32_t split, uint32_t n, const ChunkWork& w,
             const double& target) const {
    RequantiseFrames(y, from, split, n, w, target, frames + 2 * at);
  }
};

}  // namespace

// The host may call with a stack aligned to 4 bytes only.
__attribute__((force_align_arg_pointer)) uint32_t FastProcessBuffer(ProcessState& st, const BufferSettings& s,
                                                                     Dither& dither, int32_t* frames,
                                                                     uint32_t byteCount) {
  if (byteCount == 0) return 0;
  return 8 * RunPipeline(st, s, IntegerStages{dither, frames}, byteCount / 8);
}

}  // namespace kv
