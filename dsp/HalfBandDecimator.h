// The half-band decimator on a linear history of doubled-rate pairs (left in
// lane 0, right in lane 1): no ring arithmetic, and six outputs at a time
// so their sums can overlap. Each output is formed exactly as on the ring:
// 67 symmetric pairs added before multiplying, outermost first, from 0.0,
// then the centre tap.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace kv {

struct DecimatorLayout;

// out[i] for the window of 267 entries that ends at z[newest + 2 i]; lays
// out nothing between calls (its taps are what it pairs).
void DecimatePairs(const __m128d* z, uint32_t newest, uint32_t count, __m128d* out, DecimatorLayout&);

// The same outputs with two in each 256-bit register, from the window's even
// entries laid out in pairs (kept in the layout between calls); built with
// AVX (dsp/AvxKernels.cpp), for the tables of AVX and wider.
void DecimatePairsAvx(const __m128d* z, uint32_t newest, uint32_t count, __m128d* out, DecimatorLayout& layout);

// The same outputs with four in each 512-bit register, from the window's
// even entries laid out each with the next three; built with AVX-512F
// (dsp/Avx512Decimator.cpp), for the AVX-512 table.
void DecimatePairsAvx512(const __m128d* z, uint32_t newest, uint32_t count, __m128d* out, DecimatorLayout& layout);

}  // namespace kv
