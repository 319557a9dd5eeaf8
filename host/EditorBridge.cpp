// What the host commands ask of the editor. The module has no editor window
// yet, so there is nothing to open, close or draw.
#include "host/Module.h"

namespace kv {

void Module::ShowEditor(int, uint32_t) {}
void Module::CloseEditor() {}
void Module::ShowEditorSlot(int slot) { editorSlot = slot; }
void Module::DrawWord(int, int, int32_t) {}

}  // namespace kv
