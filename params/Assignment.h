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

struct Assignment {
  std::atomic<int32_t> activeFlag{0};  // also read where the meters are drawn
  int32_t hostChannel = -1;
  int32_t hostTag = 4;
  ParamBlock live;      // in force: processing, design, graph and editor read it
  ParamBlock stored;    // what the host's project keeps; automation starts from it
  ParamBlock previous;  // live as it was before the last reload from stored
  ParamBlock memoryA;   // words 1..33 of the A/B comparison
  ParamBlock memoryB;
  int32_t rememberedMode[9] = {};
  int32_t allBandsMemory[9] = {};
  DerivedValues derived;
  CoefficientStore coefficients;
  ProcessState process;
  // The audio thread's own, kept from one buffer to the next: the band layout
  // of the processing state points into them and holds while their words do,
  // and the sections are taken again only after a publication.
  KeptSettings kept;
  MeterQueue meter;

  AssignmentParams Params() { return {live, derived, coefficients, process}; }
};

inline bool IsSlot(int32_t s) { return s >= 0 && s < kSlotCount; }

}  // namespace kv
