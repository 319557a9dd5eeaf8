// Parameter application: the one place where a changed live word takes
// effect. The word's table text is parsed into a physical value, the values
// that depend on it are derived, the owning band is redesigned, a changed
// channel mode restarts the band's crossfade, and the host is told.
#pragma once

#include "params/AssignmentParams.h"
#include "params/ParamTable.h"

namespace kv {

// p = -1 applies the whole block (no lock, no notification); p = 0..35 one
// word, under the drawing lock, followed by code 23 to the host.
void ApplyParameter(ApplyEnvironment& env, int slot, AssignmentParams a, int p);

// Designs band 1..7 of the assignment, or all bands for -1, from its live
// words and derived values at the processing rate.
void DesignBand(uint32_t sampleRate, AssignmentParams a, int band);

// The live word, clamped to its range so that no table is indexed outside
// its entries whatever damaged settings or automation wrote.
inline int32_t LiveWord(const ParamBlock& live, int p) { return ClampToRange(p, live.Get(p)); }

}  // namespace kv
