// Requantisation of left/right pairs without 64-bit integers (SSE2 has no
// conversion to them), giving exactly ToSample's samples.
//
// The sample is floor((trunc(x) + D + 2^23) / 2^24) with x = v * trim * 2^24
// and D = fresh - previous. While |x| < 2^51: trunc(x) = T is formed exactly
// by rounding |x| to an integer and stepping down where that rounded up;
// T + D + 0.5 is then exact, and rounding (T + D + 0.5) / 2^24 to the
// nearest integer is that floor, never a tie. NaN comes out as the most
// negative sample, as in ToSample. Relies on the default rounding mode, as
// all the arithmetic does. A span with a larger |x| (a far overload or
// garbage: samples beyond 2^27) is converted again by ToSample.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace kv {

constexpr double kExactPairLimit = 2251799813685248.0;  // 2^51

// `dither` holds D + 0.5 per lane; `largest` collects max |x| per lane.
inline __m128i ToSamplePair(__m128d v, __m128d trim, __m128d dither, __m128d& largest) {
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d toInteger = _mm_set1_pd(4503599627370496.0);  // 2^52
  __m128d x = _mm_mul_pd(_mm_mul_pd(v, trim), _mm_set1_pd(16777216.0));
  const __m128d a = _mm_andnot_pd(sign, x);
  largest = _mm_max_pd(largest, a);
  __m128d r = _mm_sub_pd(_mm_add_pd(a, toInteger), toInteger);
  r = _mm_sub_pd(r, _mm_and_pd(_mm_cmplt_pd(a, r), _mm_set1_pd(1.0)));
  const __m128d t = _mm_or_pd(r, _mm_and_pd(x, sign));
  return _mm_cvtpd_epi32(_mm_mul_pd(_mm_add_pd(t, dither), _mm_set1_pd(1.0 / 16777216.0)));
}

// Frames y[0 .. n) into out[0 .. 2n), each with trims[i] or, when trims is
// null, with `trim`. draws[0..1] are the previous left and right values,
// draws[2 + 2i ..] the fresh ones of frame i. The trim comes by reference:
// on 32-bit x86 a double argument is pushed as two 4-byte words, which the
// callee's 8-byte load cannot take from the store buffer, so it would wait
// until both reached the cache.
void RequantisePairs(const __m128d* y, uint32_t n, const double* trims, const double& trim, const uint32_t* draws,
                     int32_t* out);

// The same samples, two frames to a 256-bit register (built with AVX, for
// the tables of AVX and AVX2) or four to a 512-bit one (AVX-512F).
void RequantisePairsAvx(const __m128d* y, uint32_t n, const double* trims, const double& trim, const uint32_t* draws,
                        int32_t* out);
void RequantisePairsAvx512(const __m128d* y, uint32_t n, const double* trims, const double& trim, const uint32_t* draws,
                           int32_t* out);

}  // namespace kv
