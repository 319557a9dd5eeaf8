// The dither noise source: one MT19937 generator (the published 32-bit
// Mersenne Twister, std::mt19937 is that algorithm) shared by every
// assignment, seeded once at start-up.
#pragma once

#include <cstdint>
#include <random>

namespace kv {

class Dither {
 public:
  void Seed(uint32_t seed) { generator_.seed(seed); }
  // The next 24-bit value: the generator's output masked to its low 24 bits.
  uint32_t Next24() { return static_cast<uint32_t>(generator_()) & 0xFFFFFFu; }

 private:
  std::mt19937 generator_;
};

}  // namespace kv
