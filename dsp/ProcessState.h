// What the audio thread keeps per assignment between buffers.
//
// Everything here belongs to the audio thread, except the fade restart
// requests and the start request, which other threads post and the audio
// thread takes over at its next buffer: a host may start an assignment whose
// buffers it is processing.
#pragma once

#include <emmintrin.h>

#include <atomic>
#include <cstdint>

#include "dsp/CoefficientStore.h"
#include "dsp/HalfBand.h"
#include "dsp/Seqlock.h"

namespace kv {

// The last two inputs and outputs of one section application, entry 0 on
// path A (left or mid), entry 1 on path B (right or side): side by side, so
// the fast paths load and store both lanes of each at once, and the loads
// at a span's start, which its first steps wait on, are single ones.
struct alignas(16) SectionStates {
  double x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {};
};

struct PairedCoefficients;

// A band's section on both lanes: coefficients and states.
struct PairSection {
  const PairedCoefficients* c;
  SectionStates* states;
};

// B1 first section and up to three repeats, B2..B6, B7 likewise.
constexpr int kStatesPerPath = 13;
constexpr int kB1StateBase = 0;
constexpr int kB7StateBase = 9;
inline int StateIndexOfBand(int band) {  // bands 2..6
  return 4 + (band - 2);
}

// The most frames the chunk pipeline runs through each stage at once.
constexpr uint32_t kChunkFrames = 256;

// The fast paths' half-band history line: the window the decimator reads
// and room for 1024 more entries (two chunks at the doubled rate) before the
// window moves back to the front.
constexpr uint32_t kHistoryLineLength = kHalfBandTaps + 4 * kChunkFrames;

// One step of a band plan: a series of sections on both lanes, or (series
// null) a band by itself.
struct PlanStep {
  void (*series)(const PairSection* sections, __m128d* z, uint32_t n);
  const PairSection* sections;
  int32_t loneBand;
};

// What a wide decimator laid out of the history line, kept between calls so
// that each lays out only the entries that are new: entry j holds `width`
// of the line's entries side by side, base + 2 j, base + 2 j + 2 and so on,
// for j in [begin, end), in entries of 2 (256 bits) or 4 (512 bits) pairs.
// Forgotten whenever the line's entries move or clear; a decimator of
// another width lays it out again.
struct DecimatorLayout {
  alignas(64) double lanes[kHistoryLineLength / 2 * 8];
  uint32_t base = 0, begin = 0, end = 0, width = 0;
  void Forget() { begin = end = 0; }
};

// How bands 1..7 run over a buffer, in steps. Laid out again only when the
// words it depends on change, a band fades, or the kernels change, since it
// points into the buffer's settings, this state and the kernels.
struct BandPlan {
  const void* settings = nullptr;  // the settings it points into; null: laid out for one buffer only
  const void* kernels = nullptr;
  int32_t mode[8] = {};
  int32_t b1Slope = 0, b7Slope = 0;
  PairSection sections[kStatesPerPath] = {};
  PlanStep steps[kStatesPerPath + 7] = {};  // at most a series per section and a step per lone band
  int stepCount = 0;
  PlanStep shortSteps[kStatesPerPath + 7] = {};  // the same with the kernels' short series
  int shortStepCount = 0;
};

// What a start fixes for the buffers after it, as at the moment of the start.
struct StartSettings {
  int32_t modeWords[8];
  uint32_t fadeRestartsSeen[8];  // the bands' restart requests the start overrides
  double trimTarget;
  uint32_t latencyLimit;
  uint32_t unused;
};

struct ProcessState {
  SectionStates sections[kStatesPerPath];
  uint32_t fadeCounter[8] = {};  // per band 1..7
  int32_t activeMode[8] = {};
  // Per band 1..7, entry 0 all of them: parameter application writes them (on
  // any thread that applies), the audio thread reads them.
  std::atomic<uint32_t> fadeRestartRequests[8] = {};
  uint32_t fadeRestartsTaken[8] = {};
  double trimCurrent = 0;
  uint32_t ditherPrevLeft = 0, ditherPrevRight = 0;
  uint32_t latencyCount = 0, latencyLimit = 0;
  // The hq word of the last buffer; -1 after a start.
  int32_t runningHq = -1;
  HeldDesigns designs;  // what buffers take their sections, rate and slopes from
  BandPlan plan;
  // The half-band history, left/right pairs at the doubled rate, in the two
  // forms its processors keep: the reference's rings with one shared write
  // position, as the decimator is defined; the fast paths' line, oldest
  // first, the newest at historyEnd - 1 (see HistoryRoom).
  alignas(16) double ring[kHalfBandTaps][2] = {};
  int ringPosition = 0;
  alignas(16) double history[kHistoryLineLength][2] = {};
  uint32_t historyEnd = kHalfBandTaps;
  DecimatorLayout decimatorLayout;
  // Last, where it moves none of the processing's own state. The thread that
  // starts the assignment writes it, the audio thread takes it.
  Seqlock<StartSettings> startRequest;
  uint32_t startTaken = 0;  // the version of the start request last taken

  // Parameter application: the band's crossfade starts again from dry. Entry
  // 0 counts the requests of all bands, after the band's own, so a buffer
  // that sees it move sees the band's request too.
  void RequestFadeRestart(int band) {
    fadeRestartRequests[band].fetch_add(1, std::memory_order_relaxed);
    fadeRestartRequests[0].fetch_add(1, std::memory_order_release);
  }
};

}  // namespace kv
