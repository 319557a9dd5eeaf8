// The file dialog of our own for desktops without zenity or kdialog: a
// small X window listing a folder's sub-folders and the files that match
// the patterns, driven by the mouse or the keys. A click on a folder opens
// it, the wheel scrolls, a click on a file chooses it to open or takes its
// name to save. The arrows, Page Up/Down, Home and End move the selection,
// Return opens it, BackSpace goes up; typed keys edit the name to save,
// which Return or Save chooses. Escape, Cancel or the window manager's
// close cancel. Names show as UTF-8, whatever their bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/soft/SoftBitmap.h"
#include "x11editor/FileListState.h"

namespace kv {

// Where things lie in the window, and its picture.
constexpr int kFileListWidth = 420, kFileListHeight = 330;
platform::SoftBitmap FileListPicture(const FileListState& state);
// The entry at a point, -1 for none.
int FileListEntryAt(const FileListState& state, int x, int y);
enum class FileListButton { NoButton, Choose, Cancel, NameField };
FileListButton FileListButtonAt(const FileListState& state, int x, int y);

// false when cancelled; path: the file chosen.
bool ChooseFileInX(const std::string& title, const std::string& folder, const std::vector<std::string>& patterns,
                   bool save, int centreX, int centreY, std::string& path);

}  // namespace kv
