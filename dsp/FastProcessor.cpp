// The fast buffer processor: the reference's steps reordered, never changed.
//
// A buffer is cut into chunks, and each stage runs over a whole chunk before
// the next: conversion to doubles (with the zero inputs of the second pass
// interleaved in high-quality mode), then band by band, section by section
// through all samples with the section's state in registers, then the
// decimator, monitor and requantisation. Every sample still sees exactly the
// reference's operations in the reference's order, and the words, fades and
// coefficients are those of the buffer's settings, as in the reference.
// Fading passes run through the reference band step itself.
#include <emmintrin.h>

#include "dsp/BufferProcessor.h"
#include "dsp/ChunkStages.h"
#include "dsp/HalfBandDecimator.h"
#include "dsp/ProcessingSteps.h"
#include "dsp/SampleConversion.h"
#include "dsp/StereoSections.h"

namespace kv {
namespace {

constexpr uint32_t kChunkFrames = 256;
static_assert(kHalfBandTaps + 2 * kChunkFrames <= kHistoryLineLength, "a chunk's passes fit the history's line");

// About 13 KB, on the audio thread's stack.
struct Work {
  __m128d z[kChunkFrames];  // the chunk at the base rate; at the doubled one it lies in the history
  __m128d decimated[kChunkFrames];
  double trims[kChunkFrames];
  uint32_t draws[2 + 2 * kChunkFrames];  // the previous left/right values, then the chunk's
};

inline __m128d LoadFrame(const int32_t* frame) {
  return _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(frame)));
}

// Input frames as doubles plus the denormal guard; in high-quality mode every
// frame is followed by its exact zero for the second pass.
void ConvertInput(const int32_t* frames, uint32_t n, bool hq, __m128d* z) {
  const __m128d guard = _mm_set1_pd(kDenormalGuard);
  if (hq) {
    for (uint32_t i = 0; i < n; ++i) {
      z[2 * i] = _mm_add_pd(LoadFrame(frames + 2 * i), guard);
      z[2 * i + 1] = _mm_setzero_pd();
    }
  } else {
#pragma GCC unroll 4
    for (uint32_t i = 0; i < n; ++i) z[i] = _mm_add_pd(LoadFrame(frames + 2 * i), guard);
  }
}

// The buffer's chunks at one rate: each instance carries only its own steps.
template <bool kHq>
uint32_t ProcessChunks(ProcessState& st, const BufferSettings& s, Dither& dither, int32_t* frames,
                       uint32_t frameCount) {
  Work w;
  int32_t* out = frames;
  uint32_t dropped = 0;
  uint32_t n = 0;
  for (uint32_t start = 0; start < frameCount; start += n) {
    n = frameCount - start < kChunkFrames ? frameCount - start : kChunkFrames;
    __m128d* const chunk = kHq ? reinterpret_cast<__m128d*>(HistoryRoom(st, 2 * n)) : w.z;

    const uint32_t settled = st.trimCurrent == s.trimTarget ? 0 : GlideTrim(st, s, w.trims, n);

    ConvertInput(frames + 2 * start, n, kHq, chunk);
    RunBands(st, s, chunk, (kHq ? 2 : 1) * n);

    // Drawn after the bands, while their last steps still wait on feedback.
    DrawDither(st, dither, w.draws, n);

    uint32_t from = 0;
    for (; from < n && st.latencyCount < st.latencyLimit; ++from) {
      st.latencyCount += 8;
      dropped += 8;
    }
    __m128d* y = chunk;
    if (kHq) {
      // Dropped frames need no decimator output.
      ActiveKernels().decimatePairs(reinterpret_cast<const __m128d*>(st.history), st.historyEnd + 2 * from, n - from,
                                    w.decimated + from, st.decimatorLayout);
      st.historyEnd += 2 * n;
      y = w.decimated;
    }
    if (s.monitor >= 2) SelectMonitor(s.monitor, y + from, n - from);
    // Frames before `settled` have their own trims, the rest the target.
    const uint32_t split = from > settled ? from : settled;
    if (from < split) RequantisePairs(y + from, split - from, w.trims + from, 0.0, w.draws + 2 * from, out);
    out += 2 * (split - from);
    RequantisePairs(y + split, n - split, nullptr, s.trimTarget, w.draws + 2 * split, out);
    out += 2 * (n - split);
  }
  return DeliveredBytes(st, frameCount, dropped);
}

}  // namespace

// The host may call with a stack aligned to 4 bytes only.
__attribute__((force_align_arg_pointer)) uint32_t FastProcessBuffer(ProcessState& st, const BufferSettings& s,
                                                                     Dither& dither, int32_t* frames,
                                                                     uint32_t byteCount) {
  if (byteCount == 0) return 0;
  TakeFadeRestarts(st, s.fadeLength);
  TakeRateSwitch(st, s);
  return s.hq == 1 ? ProcessChunks<true>(st, s, dither, frames, byteCount / 8)
                   : ProcessChunks<false>(st, s, dither, frames, byteCount / 8);
}

}  // namespace kv
