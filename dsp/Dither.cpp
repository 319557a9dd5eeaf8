/*
 * Produces 24-bit noise words from a 624-word state that is renewed in place, four words at a time
 * where possible. Seed marks the state as used up, so the first draw runs Refill before reading.
 * Fill24 and Next24 advance the same index_, so calls to them can be mixed without skipping or
 * repeating a value.
 */
#include "dsp/Dither.h"

#include <emmintrin.h>

namespace kv {
namespace {

constexpr int kShift = 397;  // the recurrence's middle word
constexpr uint32_t kMatrix = 0x9908B0DFu, kUpper = 0x80000000u, kLower = 0x7FFFFFFFu;

inline uint32_t Twisted(uint32_t word, uint32_t next, uint32_t middle) {
  uint32_t y = (word & kUpper) | (next & kLower);
  return middle ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrix : 0u);
}

// Four words of the recurrence at once: word[i] from word[i], word[i + 1]
// and the middle word.
inline __m128i Twisted4(const uint32_t* word, const uint32_t* middle) {
  const __m128i upper = _mm_set1_epi32(static_cast<int>(kUpper));
  const __m128i lower = _mm_set1_epi32(static_cast<int>(kLower));
  const __m128i matrix = _mm_set1_epi32(static_cast<int>(kMatrix));
  __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(word));
  __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(word + 1));
  __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(middle));
  __m128i y = _mm_or_si128(_mm_and_si128(w, upper), _mm_and_si128(n, lower));
  // Moves the lowest bit to the sign and smears it back: odd lanes become all ones and keep the
  // matrix, even lanes become 0.
  __m128i odd = _mm_and_si128(_mm_srai_epi32(_mm_slli_epi32(y, 31), 31), matrix);
  return _mm_xor_si128(_mm_xor_si128(m, _mm_srli_epi32(y, 1)), odd);
}

// Must match Temper followed by the 24-bit mask, since Fill24 uses both within one run.
inline __m128i Temper4(__m128i y) {
  y = _mm_xor_si128(y, _mm_srli_epi32(y, 11));
  y = _mm_xor_si128(y, _mm_and_si128(_mm_slli_epi32(y, 7), _mm_set1_epi32(static_cast<int>(0x9D2C5680u))));
  y = _mm_xor_si128(y, _mm_and_si128(_mm_slli_epi32(y, 15), _mm_set1_epi32(static_cast<int>(0xEFC60000u))));
  y = _mm_xor_si128(y, _mm_srli_epi32(y, 18));
  return _mm_and_si128(y, _mm_set1_epi32(0xFFFFFF));
}

}  // namespace

void Dither::Seed(uint32_t seed) {
  state_[0] = seed;
  for (int i = 1; i < kStateWords; ++i)
    state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<uint32_t>(i);
  index_ = kStateWords;
}

// Words below kStateWords - kShift take their middle word from the old state,
// the others from words already renewed; a block of four never straddles the
// boundary or reads a word that the block itself renews.
void Dither::Refill() {
  constexpr int kSplit = kStateWords - kShift;  // 227
  uint32_t* s = state_;
  int i = 0;
#pragma GCC unroll 2
  // Blocks cover words 0 to 223; the scalar loop takes 224 to 226, whose last middle word is
  // s[623].
  for (; i + 4 <= kSplit; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(s + i), Twisted4(s + i, s + i + kShift));
  for (; i < kSplit; ++i) s[i] = Twisted(s[i], s[i + 1], s[i + kShift]);
  static_assert((kStateWords - 1 - kSplit) % 4 == 0, "the second part is whole blocks");
#pragma GCC unroll 2
  // 396 words make 99 blocks; the last starts at 619 and reads s[623], still old, as its final
  // next word.
  for (; i < kStateWords - 1; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(s + i), Twisted4(s + i, s + i - kSplit));
  // The last word's successor wraps round to s[0], which must already be renewed, as must the
  // middle word s[396].
  s[kStateWords - 1] = Twisted(s[kStateWords - 1], s[0], s[kShift - 1]);
  index_ = 0;
}

void Dither::Fill24(uint32_t* out, uint32_t count) {
  while (count > 0) {
    if (index_ == kStateWords) Refill();
    // A run stops at the state's end: with index_ 620 and count 10, 4 values come first, then 6
    // after a Refill.
    uint32_t take = static_cast<uint32_t>(kStateWords - index_);
    if (take > count) take = count;
    const uint32_t* from = state_ + index_;
    uint32_t i = 0;
#pragma GCC unroll 2
    for (; i + 4 <= take; i += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                       Temper4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i))));
    for (; i < take; ++i) out[i] = Temper(from[i]) & 0xFFFFFFu;
    index_ += static_cast<int>(take);
    out += take;
    count -= take;
  }
}

}  // namespace kv
