// The folder of the module's file, where its manual and data folder live.
#pragma once

#include "platform/platform.h"

namespace kv {

// Cuts a path in a 260-byte buffer to its folder, ending in a backslash: an
// empty path becomes "C:\"; otherwise the text ends right after the last
// backslash found from the last character down to the second, and a
// backslash is appended when the result does not end in one.
void CutToFolder(char (&path)[260]);

// The folder of the module's file, and its data folder "kveq\" in it.
void FindModuleFolders(platform::Platform& platform, char (&moduleFolder)[260], char (&dataFolder)[260]);

}  // namespace kv
