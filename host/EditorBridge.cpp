// The host commands' view of the editor.
#include "host/Module.h"

namespace kv {

void Module::DrawWord(int slot, int w, int32_t v) {
  if (EditorShows(slot)) editor.DrawWord(w, v);
}

}  // namespace kv
