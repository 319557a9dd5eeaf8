// The dither noise source: one MT19937 generator (the published 32-bit
// Mersenne Twister, the same sequence as std::mt19937) shared by every
// assignment, seeded once at start-up. Its own implementation so that a whole
// buffer's values can be drawn at once with a vectorised refill.
#pragma once

#include <cstdint>

namespace kv {

class Dither {
 public:
  static constexpr int kStateWords = 624;

  Dither() { Seed(5489); }
  // The standard single-word initialisation.
  void Seed(uint32_t seed);
  // The next 24-bit value: the generator's output masked to its low 24 bits.
  uint32_t Next24() {
    if (index_ == kStateWords) Refill();
    return Temper(state_[index_++]) & 0xFFFFFFu;
  }
  // The next `count` values of Next24, in order.
  void Fill24(uint32_t* out, uint32_t count);

 private:
  static uint32_t Temper(uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    return y ^ (y >> 18);
  }
  void Refill();

  alignas(16) uint32_t state_[kStateWords];
  int index_ = kStateWords;
};

}  // namespace kv
