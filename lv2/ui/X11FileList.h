// The file dialog of our own for desktops without zenity or kdialog: a
// small X window listing a folder's sub-folders and the files that match
// the patterns. A click on a folder opens it, the wheel scrolls; to open, a
// click on a file chooses it; to save, a click on a file takes its name,
// typed keys edit the name, and Return or Save chooses it. Escape, Cancel
// or the window manager's close cancel.
#pragma once

#include <string>
#include <vector>

#include "lv2/ui/FolderListing.h"
#include "platform/soft/SoftBitmap.h"

namespace kv {

struct FileListState {
  std::string folder;
  std::vector<FolderEntry> entries;
  int firstShown = 0;  // scrolled past
  bool save = false;
  std::string name;    // save: the name typed
};

// Where things lie in the window, and its picture.
constexpr int kFileListWidth = 420, kFileListHeight = 330;
platform::SoftBitmap FileListPicture(const FileListState& state);
// The entry at a point, -1 for none.
int FileListEntryAt(const FileListState& state, int x, int y);
enum class FileListButton { NoButton, Choose, Cancel };
FileListButton FileListButtonAt(int x, int y);

// false when cancelled; path: the file chosen.
bool ChooseFileInX(const std::string& title, const std::string& folder, const std::vector<std::string>& patterns,
                   bool save, int centreX, int centreY, std::string& path);

}  // namespace kv
