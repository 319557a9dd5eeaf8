// Requantisation of left/right pairs (dsp/SampleConversion.h) with several
// frames in each wide register: a 256-bit register holds two frames, a
// 512-bit one four. Every lane takes exactly the pair conversion's
// operations in its order, so the samples are its samples. A span with a
// trim per frame (a glide, a few frames at most) and the frames after the
// last whole register go to the pair conversion; so does a whole span with
// a value beyond its exact range, which then converts it again.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "dsp/SampleConversion.h"

namespace kv {
inline namespace KV_INSTRUCTION_SET {

// `R` is the register's operations: V, kFrames (frames per register);
// Frames(y), the kFrames frames from y on; Dither(draws), each lane's
// D + 0.5 from the draws of its frame and the one before (draws as
// RequantisePairs takes them); Broadcast, Add, Sub, Mul, Max, Abs, SignOf (x
// with only its sign kept), Or; OneWhereLess(a, b), 1.0 where a < b, else
// 0.0; Store(v, out), the register's lanes rounded to 32-bit integers into
// out; AllBelow(v, limit), whether every lane is below the limit.
template <class R>
void RequantiseWide(const __m128d* y, uint32_t n, const double* trims, const double& trim, const uint32_t* draws,
                    int32_t* out) {
  using V = typename R::V;
  const uint32_t whole = trims == nullptr ? n / R::kFrames * R::kFrames : 0;
  if (whole > 0) {
    const V toInteger = R::Broadcast(4503599627370496.0);  // 2^52
    const V scale = R::Broadcast(16777216.0), inverse = R::Broadcast(1.0 / 16777216.0);
    const V t = R::Broadcast(trim);
    V largest = R::Broadcast(0.0);
    for (uint32_t i = 0; i < whole; i += R::kFrames) {
      const V x = R::Mul(R::Mul(R::Frames(y + i), t), scale);
      const V a = R::Abs(x);
      largest = R::Max(largest, a);
      V r = R::Sub(R::Add(a, toInteger), toInteger);
      r = R::Sub(r, R::OneWhereLess(a, r));
      R::Store(R::Mul(R::Add(R::Or(r, R::SignOf(x)), R::Dither(draws + 2 * i)), inverse), out + 2 * i);
    }
    if (!R::AllBelow(largest, kExactPairLimit)) return RequantisePairs(y, n, trims, trim, draws, out);
  }
  if (whole < n) RequantisePairs(y + whole, n - whole, trims, trim, draws + 2 * whole, out + 2 * whole);
}

}  // namespace KV_INSTRUCTION_SET
}  // namespace kv
