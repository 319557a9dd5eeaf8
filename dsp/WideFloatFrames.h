// Float channels to and from the pipeline's pairs (dsp/FloatFrames.h) with
// several frames in each wide register: a 256-bit register holds two
// frames, a 512-bit one four, and each step takes two registers' frames from
// or to each channel at once. Every lane takes exactly the SSE2 forms'
// operations, so the values are theirs; the frames after the last whole
// step go to the SSE2 forms.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "dsp/FilterSection.h"
#include "dsp/FloatFrames.h"

namespace kv {
inline namespace KV_INSTRUCTION_SET {

// `R` is the register's operations: V, kFrames (frames per register);
// Channel(x), 2 kFrames floats of a channel as doubles; Interleave(l, r,
// first, second), those as frames in order; Deinterleave(first, second, l,
// r), the reverse; StoreChannel(v, x), 2 kFrames doubles rounded to floats
// into x; Spread(v, z), the register's frames at z[0], z[2] .. with zeros
// between; Broadcast, Add, Mul, Load, Store; KeepFinite(v), v where its
// magnitude is at most DBL_MAX, else +0.0.
template <class R>
void ReadFloatFramesWide(const float* l, const float* r, uint32_t n, __m128d* z, uint32_t step) {
  using V = typename R::V;
  constexpr uint32_t kStep = 2 * R::kFrames;
  const V toSteps = R::Broadcast(kToSteps), guard = R::Broadcast(kDenormalGuard);
  const auto steps = [&](V v) { return R::Add(R::Mul(R::KeepFinite(v), toSteps), guard); };
  uint32_t i = 0;
  for (; i + kStep <= n; i += kStep) {
    V first, second;
    R::Interleave(R::Channel(l + i), R::Channel(r + i), first, second);
    first = steps(first), second = steps(second);
    if (step == 2) {
      R::Spread(first, z + 2 * i);
      R::Spread(second, z + 2 * (i + R::kFrames));
    } else {
      R::Store(first, z + i);
      R::Store(second, z + i + R::kFrames);
    }
  }
  if (i < n) ReadFloatFrames(l + i, r + i, n - i, z + step * i, step);
}

template <class R>
void StoreFloatFramesWide(const __m128d* y, uint32_t n, const double& factor, float* l, float* r) {
  using V = typename R::V;
  constexpr uint32_t kStep = 2 * R::kFrames;
  const V f = R::Broadcast(factor);
  uint32_t i = 0;
  for (; i + kStep <= n; i += kStep) {
    V left, right;
    R::Deinterleave(R::Mul(R::Load(y + i), f), R::Mul(R::Load(y + i + R::kFrames), f), left, right);
    R::StoreChannel(left, l + i);
    R::StoreChannel(right, r + i);
  }
  if (i < n) StoreFloatFrames(y + i, n - i, factor, l + i, r + i);
}

}  // namespace KV_INSTRUCTION_SET
}  // namespace kv
