// The presets the bundle ships: useful starting points, each written as the
// words it sets (code names and the texts the editor shows); every other
// word keeps its default.
#pragma once

namespace kv {

struct BundledPreset {
  const char* id;  // the last part of its URI
  const char* label;
  const char* words;  // "name=text" pairs separated by spaces
};

constexpr BundledPreset kBundledPresets[] = {
    {"low-cleanup", "Low-end clean-up",
     "b1Mode=LR b1Freq=30 b1Slope=24 b2Mode=LR b2Type=peak b2Freq=250 b2Gain=-2.00 b2Width=1.5"},
    {"vocal-presence", "Vocal presence",
     "b1Mode=LR b1Freq=80 b1Slope=12 b3Mode=LR b3Freq=300 b3Gain=-2.00 b3Width=1.3 "
     "b4Mode=LR b4Freq=3k0 b4Gain=3.00 b4Width=1.0 b6Mode=LR b6Type=shelf b6Freq=12k0 b6Gain=2.00"},
    {"master-air", "Mastering air",
     "b1Mode=LR b1Freq=20 b1Slope=48 b2Mode=LR b2Type=shelf b2Freq=80 b2Gain=1.00 "
     "b6Mode=LR b6Type=shelf b6Freq=12k5 b6Gain=1.50 b6Width=1.0"},
    {"mono-bass-wide-top", "Mono bass, wider top (M/S)",
     "b1Mode=S b1Freq=120 b1Slope=24 b6Mode=S b6Type=shelf b6Freq=8k0 b6Gain=2.50"},
    {"telephone", "Telephone",
     "b1Mode=LR b1Freq=300 b1Slope=48 b4Mode=LR b4Freq=1k5 b4Gain=4.00 b4Width=1.5 "
     "b7Mode=LR b7Freq=3k4 b7Slope=48 trim=-3.00"},
};

}  // namespace kv
