// "Load Presets" and "Save Presets": a file dialog starting in the preset
// folder, then the preset file read over the assignment shown or written
// from it. A refused file changes nothing and says why in a warning box.
#pragma once

#include "editor/Editor.h"

namespace kv {

void LoadPresets(Editor& e);
void SavePresets(Editor& e);

}  // namespace kv
