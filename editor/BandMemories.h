// The band channel buttons' rules over the seven mode words (0 off, 1 LR,
// 2 L, 3 R, 4 M, 5 S) and their two memories, apart from any drawing.
#pragma once

#include <cstdint>

namespace kv {

// A plain press: a band that is on goes off, remembering its mode; one that
// is off comes back in the remembered mode (LR when none), emptying it.
int32_t ModeAfterPress(int32_t mode, int32_t& remembered);

// A right press: LR -> L -> R -> M -> S -> LR; off stays off.
int32_t NextChannelMode(int32_t mode);

// A Ctrl press on band `pressed` (1..7) over modes[1..7] and the all-bands
// memory[1..7]: every band that is on goes off into the memory, every band
// that is off comes back from it. Nothing at all happens (false) when the
// pressed band is off with an empty memory.
bool SwitchAllBandModes(int pressed, int32_t modes[8], int32_t memory[8]);

}  // namespace kv
