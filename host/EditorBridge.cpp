// The host commands' view of the editor.
#include "host/Module.h"

namespace kv {

void Module::ShowEditorSlot(int slot) {
  platform.SetWindowWord(editor.window, 0, slot);
  editorSlot = slot;
  platform.InvalidateRect(editor.window, nullptr, false);
  platform.UpdateWindow(editor.window);
}

void Module::DrawWord(int slot, int w, int32_t v) {
  if (EditorShows(slot)) editor.DrawWord(w, v);
}

}  // namespace kv
