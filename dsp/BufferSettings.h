// The words and values one buffer runs with, taken once at its start.
#pragma once

#include <cstdint>

#include "dsp/FilterSection.h"

namespace kv {

struct BufferSettings {
  int32_t mode[8] = {};  // channel mode words of bands 1..7
  int32_t b1Slope = 0, b7Slope = 0, monitor = 0, hq = 0;
  double trimTarget = 1.0;
  double trimCoefficient = 0.0;
  uint32_t fadeLength = 0;
  DigitalCoefficients sections[kSectionCount];
};

}  // namespace kv
