/*
 * Converts pairs of doubles to interleaved 32-bit samples with trim and dither, taking a quick
 * path first and checking afterwards whether it was valid. With a constant trim, assembly handles
 * two frames per round and an intrinsics loop takes an odd last frame; with per-frame trims that
 * loop handles the whole span. Both paths collect the largest scaled magnitude, and if it reaches
 * the exact limit, the whole span is written again through ToSample.
 */
#include "dsp/SampleConversion.h"

#include <bit>

#include "dsp/ProcessingSteps.h"

namespace kv {
namespace {

// Lane pairs in read-only memory, where the assembly takes them as operands:
// nothing to build on each call.
struct alignas(16) LanePair {
  // The 16-byte alignment is required: SSE instructions such as addpd and andpd fault on an
  // unaligned memory operand.
  double lanes[2];
};
constexpr LanePair Both(double v) { return {{v, v}}; }

struct Constants {
  LanePair half, scale, magnitude, sign, toInteger, one, inverse;
};
constexpr Constants kConstants{Both(0.5),  Both(16777216.0), Both(std::bit_cast<double>(0x7FFFFFFFFFFFFFFFull)),
                               Both(-0.0), Both(4503599627370496.0), Both(1.0), Both(1.0 / 16777216.0)};

// ToSamplePair on frame OFFSET / 8 of the round, in assembly so that the
// constants stay memory operands and nothing spills.
#define KV_PAIR(OFFSET)                                    \
  "movq " OFFSET "+8(%[d],%[i]), %[k]\n\t"                 \
  "movq " OFFSET "(%[d],%[i]), %[t]\n\t"                   \
  "psubd %[t], %[k]\n\t"                                   \
  "cvtdq2pd %[k], %[k]\n\t"                                \
  "addpd %[half], %[k]\n\t"                                \
  "movapd 2*" OFFSET "(%[y],%[i],2), %[x]\n\t"             \
  "mulpd %[trim], %[x]\n\t"                                \
  "mulpd %[scale], %[x]\n\t"                               \
  "movapd %[x], %[a]\n\t"                                  \
  "andpd %[magnitude], %[a]\n\t"                           \
  "andpd %[sign], %[x]\n\t"                                \
  "maxpd %[a], %[largest]\n\t"                             \
  "movapd %[a], %[t]\n\t"                                  \
  "addpd %[toInteger], %[t]\n\t"                           \
  "subpd %[toInteger], %[t]\n\t"                           \
  "cmpltpd %[t], %[a]\n\t"                                 \
  "andpd %[one], %[a]\n\t"                                 \
  "subpd %[a], %[t]\n\t"                                   \
  "orpd %[x], %[t]\n\t"                                    \
  "addpd %[k], %[t]\n\t"                                   \
  "mulpd %[inverse], %[t]\n\t"                             \
  "cvtpd2dq %[t], %[t]\n\t"                                \
  "movq %[t], " OFFSET "(%[o],%[i])\n\t"

}  // namespace

// y must be 16-byte aligned, and draws must hold 2 n + 2 words. out must not overlap the inputs,
// because the fallback at the end reads them again. With n = 0 nothing is written.
void RequantisePairs(const __m128d* y, uint32_t n, const double* trims, const double& trim, const uint32_t* draws,
                     int32_t* out) {
  const Constants& c = kConstants;
  __m128d largest = _mm_setzero_pd();
  uint32_t i = 0;
  if (trims == nullptr) {
    const __m128d t2 = _mm_set1_pd(trim);
    const uint32_t pairs = n / 2;
    if (pairs > 0) {
      uintptr_t at = 0;
      const uintptr_t end = 16 * static_cast<uintptr_t>(pairs);
      __m128d k, x, a, t;
      // The index counts bytes: a frame takes 8 in draws and out but 16 in y, hence the doubled
      // index and offset there. The exit test comes last and checks for equality, so at least one
      // pair is needed; n = 5 gives end = 32 and leaves frame 4 to the loop below. The "memory"
      // clobber tells the compiler about the accesses made through the pointers.
      asm("1:\n\t" KV_PAIR("0") KV_PAIR("8")
          "add $16, %[i]\n\t"
          "cmp %[end], %[i]\n\t"
          "jne 1b\n\t"
          : [i] "+r"(at), [largest] "+x"(largest), [k] "=&x"(k), [x] "=&x"(x), [a] "=&x"(a), [t] "=&x"(t)
          : [y] "r"(y), [d] "r"(draws), [o] "r"(out), [end] "g"(end), [trim] "x"(t2), [half] "m"(c.half),
            [scale] "m"(c.scale), [magnitude] "m"(c.magnitude), [sign] "m"(c.sign),
            [toInteger] "m"(c.toInteger), [one] "m"(c.one), [inverse] "m"(c.inverse)
          : "cc", "memory");
      i = 2 * pairs;
    }
  }
  for (; i < n; ++i) {
    // Each frame's previous draws are the fresh ones of the frame before, two words earlier. Their
    // difference is taken in 32 bits, so it must fit a signed word.
    const __m128i fresh = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(draws + 2 + 2 * i));
    const __m128i previous = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(draws + 2 * i));
    const __m128d dither = _mm_add_pd(_mm_cvtepi32_pd(_mm_sub_epi32(fresh, previous)), _mm_load_pd(c.half.lanes));
    const __m128d t = _mm_set1_pd(trims != nullptr ? trims[i] : trim);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2 * i), ToSamplePair(y[i], t, dither, largest));
  }
  // The not-less-than comparison is also true for NaN. From 2^51 up the quick path is no longer
  // exact, and a large positive value would come out of the 32-bit conversion as the most negative
  // sample, where ToSample saturates to the positive limit.
  if (_mm_movemask_pd(_mm_cmpnlt_pd(largest, _mm_set1_pd(kExactPairLimit))) == 0) return;
  for (i = 0; i < n; ++i) {
    const double* v = reinterpret_cast<const double*>(y + i);
    const double t = trims != nullptr ? trims[i] : trim;
    out[2 * i] = ToSample(v[0], t, draws[2 + 2 * i], draws[2 * i]);
    out[2 * i + 1] = ToSample(v[1], t, draws[3 + 2 * i], draws[2 * i + 1]);
  }
}

#undef KV_PAIR

}  // namespace kv
