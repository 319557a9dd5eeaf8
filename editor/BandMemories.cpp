/*
 * Works out button presses purely on mode words and memories, leaving redrawing and applying to
 * the caller.
 */
#include "editor/BandMemories.h"

namespace kv {

int32_t ModeAfterPress(int32_t mode, int32_t& remembered) {
  if (mode > 0) {
    remembered = mode;
    return 0;
  }
  const int32_t back = remembered > 0 ? remembered : 1;
  remembered = 0;
  return back;
}

int32_t NextChannelMode(int32_t mode) {
  if (mode >= 1 && mode <= 4) return mode + 1;
  return mode == 5 ? 1 : mode;
}

bool SwitchAllBandModes(int pressed, int32_t modes[8], int32_t memory[8]) {
  if (modes[pressed] == 0 && memory[pressed] == 0) return false;
  for (int band = 1; band <= 7; ++band) {
    // Mode 3 with memory 0 becomes mode 0 with memory 3, and the next switch reverses it; a band
    // with both 0 stays off.
    if (modes[band] != 0) {
      memory[band] = modes[band];
      modes[band] = 0;
    } else if (memory[band] != 0) {
      modes[band] = memory[band];
      memory[band] = 0;
    }
  }
  return true;
}

}  // namespace kv
