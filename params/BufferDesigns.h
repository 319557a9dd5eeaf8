// What a buffer takes from parameter application: the designs, the rate and
// the slopes they were made for, and the trim target at that rate.
#pragma once

#include <cstdint>

#include "dsp/BufferSettings.h"
#include "params/AssignmentParams.h"

namespace kv {

// Buffer settings the audio thread keeps from one buffer to the next, with
// what it needs to know whether their sections are still current.
struct KeptSettings {
  BufferSettings settings;
  uint32_t publicationsTaken = 0;  // the store's count when the sections were taken
  bool sectionsTaken = false;      // a fresh object has none, whatever the count says
};

// On the audio thread, at the start of a buffer: fills the sections, hq,
// b1Slope, b7Slope and trimTarget of `s`, never a mix of two rates or slopes
// while another thread redesigns.
void TakeBufferDesigns(AssignmentParams a, BufferSettings& s);
// The same for kept settings, whose sections are taken again only once
// something was published since they last were; the trim target, which
// changes without a publication, every time.
void TakeBufferDesigns(AssignmentParams a, KeptSettings& kept);

}  // namespace kv
