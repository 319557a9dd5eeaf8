// What a buffer takes from parameter application: the designs, the rate and
// the slopes they were made for, and the trim target at that rate.
#pragma once

#include "dsp/BufferSettings.h"
#include "params/AssignmentParams.h"

namespace kv {

// On the audio thread, at the start of a buffer: fills the sections, hq,
// b1Slope, b7Slope and trimTarget of `s`, never a mix of two rates or slopes
// while another thread redesigns.
void TakeBufferDesigns(AssignmentParams a, BufferSettings& s);

}  // namespace kv
