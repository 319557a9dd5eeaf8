// The editor's popup menus: the value list of a field, the assignment list
// and the Options menu. Each is built when it opens, shown at the cursor,
// answers with the command chosen and is destroyed again.
#pragma once

#include "editor/Editor.h"
#include "editor/MenuContent.h"

namespace kv {

// The value list of the field whose edit state is set up: choosing another
// value commits it.
void OpenValueList(Editor& e);
// Every assignment in use: choosing one shows it (and, with track link on,
// asks the host to select its channel).
void OpenAssignmentList(Editor& e);
// Help, the preset files and the About box.
void OpenOptionsMenu(Editor& e);

// Shows the menu at a screen point, owned by the editor window, and returns
// the command chosen (0: none). The mouse messages left pending afterwards
// (the press that closed it) are removed, so they do nothing in the editor.
uint32_t TrackMenu(Editor& e, const MenuContent& content, platform::Point screen, bool rightButton);

}  // namespace kv
