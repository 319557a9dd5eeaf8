// Values that parameter application derives from the live words of one
// assignment. Filter design reads the band values, and the graph places the
// band markers from them; the audio thread reads the trim target and the
// meter fall-back, which are therefore atomics.
//
// Threads: whichever thread applies a parameter writes it (in the module the
// window or the drag thread; a single word's application holds the drawing
// lock, under which the editor reads the band values); the audio thread
// reads the atomics.
#pragma once

#include <atomic>

namespace kv {

struct DerivedValues {
  std::atomic<double> trimTarget{0.0};
  // The trim factor before the high-quality doubling: a buffer doubles it by
  // the rate its designs are for, so trim and designs never disagree.
  std::atomic<double> trimLevel{0.0};
  double bandFreqHz[8] = {};  // bands 1..7
  double bandGainDb[8] = {};  // bands 2..6
  double bandWidth[8] = {};   // bands 2..6
  double pixelsPerDb = 0.0;
  std::atomic<int> meterDecay{0};
};

}  // namespace kv
