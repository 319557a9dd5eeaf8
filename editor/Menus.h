// The editor's popup menus: the value list of a field, the assignment list
// and the Options menu. Presses reach them here; until the menus are built
// a press on them opens nothing.
#pragma once

#include "editor/Editor.h"

namespace kv {

// The value list of the field whose edit state is set up.
void OpenValueList(Editor& e);
void OpenAssignmentMenu(Editor& e);
void OpenOptionsMenu(Editor& e);

}  // namespace kv
