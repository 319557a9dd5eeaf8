// The built-in file list's state and what the user's keys and clicks do to
// it, apart from X. The list holds the way up, the folders, then the files;
// one entry is selected and kept in view. When saving, the keys go either
// to the list or to the name field (Tab switches); typing always edits the
// name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "x11editor/FolderListing.h"

namespace kv {

constexpr int kFileListRows = 13;  // entries shown at once
// A name longer than the file system takes (NAME_MAX) is not typed in.
constexpr size_t kLongestFileName = 255;

struct FileListState {
  std::string folder;
  std::vector<std::string> patterns;
  std::vector<FolderEntry> entries;
  std::string problem;  // why the folder is not listed whole, "" when it is
  int selected = 0;
  int firstShown = 0;  // scrolled past
  bool save = false;
  bool nameFocused = false;  // save: the keys edit the name, else they move in the list
  std::string name;          // save: the name typed, as bytes
  bool replaceAsked = false;  // save: the name is an existing file's, and the user was told so
  std::string notice;         // what the last key or click could not do, "" for none
  std::string chosen;         // the path, once chosen
};

enum class FileListKey { Up, Down, PageUp, PageDown, Home, End, Return, BackSpace, Tab, Escape };
enum class FileListOutcome { Open, Chosen, Cancelled };

// A relative folder is taken from the current one; a folder that is not
// there, from the nearest one above it that is.
void StartFileList(FileListState& s, const std::string& folder, const std::vector<std::string>& patterns, bool save);
// Lists the folder, with the entry named `select` selected (else the first past the way up).
void OpenFolder(FileListState& s, const std::string& folder, const std::string& select = "");
// Selects an entry (clamped to the list) and scrolls it into view.
void Select(FileListState& s, int entry);
void ScrollRows(FileListState& s, int rows);

// A click on an entry: a folder opens; a file is chosen to open, or its
// name taken to save.
FileListOutcome Activate(FileListState& s, int entry);
// Save, or Return in the name field: the typed name chosen, a folder of
// that name opened, an existing file replaced only when asked again.
FileListOutcome ChooseName(FileListState& s);
FileListOutcome PressKey(FileListState& s, FileListKey key);
// Typed characters (UTF-8) go to the name when saving; '/' and control
// characters are not taken.
void TypeText(FileListState& s, std::string_view text);

}  // namespace kv
