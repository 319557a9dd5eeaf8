// The chunk pipeline every processor runs: the module's integer buffers and
// the float channels of the other formats differ only in the stage that
// brings frames in and the one that takes them out.
//
// A buffer is cut into chunks, and each stage runs over a whole chunk before
// the next: the trim's glide, the input stage (frames as left/right doubles
// plus the denormal guard, in high-quality mode each followed by its exact
// zero for the second pass), the bands, the dither draws, the high-quality
// latency drop, the decimator, the monitor selection and the output stage.
// Every sample sees exactly the reference's operations in the reference's
// order (dsp/BufferProcessor.h), with the buffer's words, fades and
// coefficients.
//
// A pair of stages is a type with
//   Dither* DitherSource() const;  // the requantisation's source, null for none
//   void Read(uint32_t start, uint32_t n, __m128d* z) const;  // frames [start, start + n)
//   void Write(uint32_t at, __m128d* y, uint32_t from, uint32_t split, uint32_t n, const ChunkWork& w,
//              const double& target) const;
// Read puts frame i at z[i], or in high-quality mode (Read<true>) at z[2 i]
// and its zero at z[2 i + 1]. Write takes the chunk's frames y[from .. n) out
// from output frame `at` on, those before `split` with their own trims
// w.trims[i], the rest with the target; w.draws holds the previous frame's
// dither values, then the chunk's (see DrawDither). Write may use y as room
// once it has read it. Output frame `at` never lies beyond input frame
// `start`.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "dsp/BufferSettings.h"
#include "dsp/ChunkStages.h"
#include "dsp/Dither.h"
#include "dsp/HalfBandDecimator.h"
#include "dsp/ProcessState.h"
#include "dsp/ProcessingSteps.h"
#include "dsp/SampleConversion.h"

namespace kv {

static_assert(kHalfBandTaps + 2 * kChunkFrames <= kHistoryLineLength, "a chunk's passes fit the history's line");

// About 13 KB, on the audio thread's stack.
struct ChunkWork {
  __m128d z[kChunkFrames];  // the chunk at the base rate; at the doubled one it lies in the history
  __m128d decimated[kChunkFrames];
  double trims[kChunkFrames];
  uint32_t draws[2 + 2 * kChunkFrames];  // the previous left/right values, then the chunk's
};

// The module's requantisation of the chunk's frames [from, n) into out.
inline void RequantiseFrames(const __m128d* y, uint32_t from, uint32_t split, uint32_t n, const ChunkWork& w,
                             const double& target, int32_t* out) {
  if (from < split) RequantisePairs(y + from, split - from, w.trims + from, 0.0, w.draws + 2 * from, out);
  ActiveKernels().requantisePairs(y + split, n - split, nullptr, target, w.draws + 2 * split, out + 2 * (split - from));
}

// The buffer's chunks at one rate: each instance carries only its own steps.
// Returns the frames delivered. Inline in the entry, where the stages'
// pointers stay in the entry's own arguments and registers: as a call of
// its own it took some 18 instructions more per buffer.
template <bool kHq, class Stages>
[[gnu::always_inline]] inline uint32_t RunChunks(ProcessState& st, const BufferSettings& s, const Stages io,
                                                 uint32_t frameCount) {
  ChunkWork w;
  uint32_t written = 0;
  uint32_t dropped = 0;
  uint32_t n = 0;
  for (uint32_t start = 0; start < frameCount; start += n) {
    n = frameCount - start < kChunkFrames ? frameCount - start : kChunkFrames;
    __m128d* const chunk = kHq ? reinterpret_cast<__m128d*>(HistoryRoom(st, 2 * n)) : w.z;

    const uint32_t settled = st.trimCurrent == s.trimTarget ? 0 : GlideTrim(st, s, w.trims, n);

    io.template Read<kHq>(start, n, chunk);
    RunBands(st, s, chunk, (kHq ? 2 : 1) * n);

    // Drawn after the bands, while their last steps still wait on feedback.
    if (Dither* const dither = io.DitherSource()) DrawDither(st, *dither, w.draws, n);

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
    io.Write(written, y, from, split, n, w, s.trimTarget);
    written += n - from;
  }
  return DeliveredBytes(st, frameCount, dropped) / 8;
}

// A buffer of frameCount frames through the pipeline: the fade restarts and
// a rate switch are taken once per buffer, then its chunks run. The stages
// come by value: they are a few pointers.
template <class Stages>
uint32_t RunPipeline(ProcessState& st, const BufferSettings& s, const Stages io, uint32_t frameCount) {
  TakeFadeRestarts(st, s.fadeLength);
  TakeRateSwitch(st, s);
  return s.hq == 1 ? RunChunks<true>(st, s, io, frameCount) : RunChunks<false>(st, s, io, frameCount);
}

}  // namespace kv
