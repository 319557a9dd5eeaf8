#include "editor/Menus.h"

namespace kv {

// The press is taken; the menus themselves are not there yet.
void OpenValueList(Editor&) {}
void OpenAssignmentMenu(Editor&) {}
void OpenOptionsMenu(Editor&) {}

}  // namespace kv
