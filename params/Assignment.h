// Everything one assignment slot holds. All 64 live in the module's fixed
// table for as long as the module is loaded; nothing is allocated per
// assignment.
#pragma once

#include <atomic>
#include <cstdint>

#include "dsp/CoefficientStore.h"
#include "dsp/MeterQueue.h"
#include "dsp/ProcessState.h"
#include "params/AssignmentParams.h"
#include "params/BufferDesigns.h"
#include "params/DerivedValues.h"
#include "params/ParamBlock.h"

namespace kv {

constexpr int kSlotCount = 64;

// Threads, as the closed host runs them: the window thread runs the host's
// commands and the editor, the drag thread the held drags' steps, the audio
// thread the buffers and the position thread the meters. Where a field says
// "edits", both the window and the drag thread write it.
struct Assignment {
  // Window thread writes (create, remove, restore); the position thread reads.
  std::atomic<int32_t> activeFlag{0};
  int32_t hostChannel = -1;  // window thread
  int32_t hostTag = 4;       // window thread
  // In force: edits and the host's commands write it; every thread reads it,
  // the audio thread word by word.
  ParamBlock live;
  // What the host's project keeps; automation starts from it. Edits write it
  // when the host does not take change reports; commands read and write it.
  ParamBlock stored;
  ParamBlock previous;  // live as it was before the last reload from stored; window thread
  ParamBlock memoryA;   // words 1..33 of the A/B comparison; window thread
  ParamBlock memoryB;
  int32_t rememberedMode[9] = {};  // window thread
  int32_t allBandsMemory[9] = {};  // window thread
  // Parameter application (edits and commands) writes it under the drawing
  // lock; the audio thread reads its atomics.
  DerivedValues derived;
  // Application publishes each section; the audio thread takes them whole.
  CoefficientStore coefficients;
  // The audio thread's, apart from the requests application and starts post.
  ProcessState process;
  // The audio thread's own, kept from one buffer to the next: the band layout
  // of the processing state points into them and holds while their words do,
  // and the sections are taken again only after a publication.
  KeptSettings kept;
  // The audio thread writes, the position thread reads.
  MeterQueue meter;

  AssignmentParams Params() { return {live, derived, coefficients, process}; }
};

inline bool IsSlot(int32_t s) { return s >= 0 && s < kSlotCount; }

}  // namespace kv
