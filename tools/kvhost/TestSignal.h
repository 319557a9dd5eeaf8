// Generated test signals: repeatable, so a demo run is the same every time.
#pragma once

#include <cstdint>

#include "tools/kvhost/AudioFile.h"

namespace kvhost {

// `seconds` of stereo pink noise (decorrelated channels) followed by a
// logarithmic sine sweep from 20 Hz to 20 kHz of the same length, both at
// -12 dBFS peak-ish level.
StereoAudio PinkNoiseAndSweep(uint32_t sampleRate, double seconds, uint32_t seed);

}  // namespace kvhost
