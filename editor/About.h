// The About box and the manual, both offered by the Options menu.
#pragma once

#include "editor/Editor.h"

namespace kv {

constexpr const char* kAboutClassName = "FX_PLUGIN_MSG";

// The About window's class: white, arrow cursor, no window words.
void RegisterAboutClass(platform::Platform& p);

// Shows the product's name and version over the editor's top-left corner
// until a key or mouse press, which is consumed; returns when it is closed.
void ShowAbout(Editor& e);

// Asks the shell to open "Manual.pdf" in the data folder beside the
// library; a missing file or program gives no message from here.
void OpenManual(Editor& e);

}  // namespace kv
