/*
 * Turns keys, clicks and typed text into changes of a FileListState, with no X calls of its own.
 * StartFileList fills the state and comes first; after that a change of folder, from Activate,
 * ChooseName or GoUp, ends in OpenFolder, which lists anew and resets scroll and selection.
 * Activate chooses the path when opening, ChooseName when saving; it lands in s.chosen with the
 * outcome Chosen. A refused path leaves the outcome Open and its reason in s.notice.
 */
#include "x11editor/FileListState.h"

#include <linux/limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "x11editor/Utf8Text.h"

namespace kv {

namespace {

constexpr int kPageStep = kFileListRows - 1;  // a page on keeps one entry of the last in view

// The replace question belongs to one name: a changed name drops it, the same name set again keeps
// it, so a second Save can go through.
void SetName(FileListState& s, std::string name) {
  if (name == s.name) return;
  s.name = std::move(name);
  s.replaceAsked = false;
}

// The parent folder, with the folder left selected in it.
void GoUp(FileListState& s) {
  // Trailing slashes go first so that the last part is a name: from "/a/b/" the list opens "/a"
  // with "b" selected.
  std::string here = s.folder;
  while (here.size() > 1 && here.back() == '/') here.pop_back();
  OpenFolder(s, EnterFolder(here, ".."), here.substr(here.find_last_of('/') + 1));
}

// A path the system can take; else the user is told.
bool Fits(FileListState& s, const std::string& path) {
  // PATH_MAX counts the closing null byte, so PATH_MAX - 1 bytes still fit.
  if (path.size() < PATH_MAX) return true;
  s.notice = "This path is longer than the system takes (" + std::to_string(PATH_MAX - 1) + " bytes).";
  return false;
}

// The folder as an absolute path, so that the way up leads past where it
// started; for a folder that is not there, the nearest one above it that is.
std::string NearestFolder(std::string start) {
  if (char here[PATH_MAX]; start[0] != '/' && getcwd(here, sizeof here) != nullptr)
    start = std::string(here) + "/" + start;
  // Each round goes one folder up: with "/a" there but not "/a/x", the start "/a/x/y" ends at
  // "/a". A file in a folder's place is passed the same way. The walk stops at "/", its own
  // parent, and at errors such as a refused permission, where OpenFolder reports the problem.
  for (;;) {
    const std::unique_ptr<char, decltype(&std::free)> absolute(realpath(start.c_str(), nullptr), &std::free);
    struct stat there{};
    if (absolute != nullptr && stat(absolute.get(), &there) == 0 && S_ISDIR(there.st_mode)) return absolute.get();
    const std::string up = EnterFolder(start, "..");
    if ((absolute == nullptr && errno != ENOENT && errno != ENOTDIR) || up == start) return start;
    start = up;
  }
}

bool Typeable(char32_t c) { return c >= 0x20 && c != '/' && !(c >= 0x7F && c < 0xA0); }

}  // namespace

void StartFileList(FileListState& s, const std::string& folder, const std::vector<std::string>& patterns, bool save) {
  s = FileListState{};
  s.patterns = patterns;
  s.save = save;
  s.nameFocused = save;
  OpenFolder(s, NearestFolder(folder.empty() ? "." : folder));
}

void OpenFolder(FileListState& s, const std::string& folder, const std::string& select) {
  FolderContents contents = ListFolder(folder, s.patterns);
  s.folder = folder;
  s.entries = std::move(contents.entries);
  s.problem = std::move(contents.problem);
  s.replaceAsked = false;
  s.firstShown = 0;
  // Entry 0 is the way up, selected by default only when the folder shows nothing else.
  int at = s.entries.size() > 1 ? 1 : 0;
  for (size_t k = 1; k < s.entries.size(); ++k)
    if (s.entries[k].folder && s.entries[k].name == select) at = static_cast<int>(k);
  Select(s, at);
}

void Select(FileListState& s, int entry) {
  const int count = static_cast<int>(s.entries.size());
  s.selected = std::clamp(entry, 0, std::max(count - 1, 0));
  if (s.selected < s.firstShown) s.firstShown = s.selected;
  // Scrolls by the least that shows the entry: from the top, selecting entry 20 makes 8 the first
  // of the 13 rows.
  if (s.selected >= s.firstShown + kFileListRows) s.firstShown = s.selected - kFileListRows + 1;
}

// The selection stays put and may leave the view until the next Select. With 20 entries the first
// row stops at 7, which keeps the last page full.
void ScrollRows(FileListState& s, int rows) {
  const int last = std::max(0, static_cast<int>(s.entries.size()) - kFileListRows);
  s.firstShown = std::clamp(s.firstShown + rows, 0, last);
}

FileListOutcome Activate(FileListState& s, int entry) {
  if (entry < 0 || entry >= static_cast<int>(s.entries.size())) return FileListOutcome::Open;
  s.notice.clear();
  Select(s, entry);
  const FolderEntry e = s.entries[entry];
  if (e.folder) {
    if (e.name == "..") GoUp(s);
    else if (const std::string path = EnterFolder(s.folder, e.name); Fits(s, path)) OpenFolder(s, path);
    return FileListOutcome::Open;
  }
  if (s.save) {
    SetName(s, e.name);
    return FileListOutcome::Open;
  }
  const std::string path = EnterFolder(s.folder, e.name);
  if (!Fits(s, path)) return FileListOutcome::Open;
  s.chosen = path;
  return FileListOutcome::Chosen;
}

FileListOutcome ChooseName(FileListState& s) {
  s.notice.clear();
  if (s.name.empty()) {
    s.notice = "Type a name for the file first.";
    return FileListOutcome::Open;
  }
  if (s.name == ".") return FileListOutcome::Open;
  if (s.name == "..") {
    // Cleared without SetName, as the OpenFolder inside GoUp resets replaceAsked anyway.
    s.name.clear();
    GoUp(s);
    return FileListOutcome::Open;
  }
  const std::string path = EnterFolder(s.folder, s.name);
  if (!Fits(s, path)) return FileListOutcome::Open;
  struct stat there{};
  if (stat(path.c_str(), &there) == 0) {
    if (S_ISDIR(there.st_mode)) {
      s.name.clear();
      OpenFolder(s, path);
      return FileListOutcome::Open;
    }
    if (!S_ISREG(there.st_mode)) {
      s.notice = "Something other than a file has this name: choose another.";
      return FileListOutcome::Open;
    }
    if (!s.replaceAsked) {
      s.replaceAsked = true;
      s.notice = "A file of this name is there: Save again to replace it.";
      return FileListOutcome::Open;
    }
  }
  s.chosen = path;
  return FileListOutcome::Chosen;
}

FileListOutcome PressKey(FileListState& s, FileListKey key) {
  const bool inName = s.save && s.nameFocused;
  int to = s.selected;
  switch (key) {
    case FileListKey::Escape:
      return FileListOutcome::Cancelled;
    case FileListKey::Tab:
      s.nameFocused = s.save && !s.nameFocused;
      return FileListOutcome::Open;
    case FileListKey::Return:
      if (inName) return ChooseName(s);
      // To save, Return on a file takes its name and saves under it.
      if (s.save && s.selected < static_cast<int>(s.entries.size()) && !s.entries[s.selected].folder) {
        // The first Return sets the name and ChooseName asks about replacing; on the second
        // SetName sees the same name, replaceAsked stands and the file is chosen.
        Activate(s, s.selected);
        return ChooseName(s);
      }
      return Activate(s, s.selected);
    case FileListKey::BackSpace:
      s.notice.clear();
      if (inName) {
        if (!s.name.empty()) SetName(s, s.name.substr(0, LastCharacterStart(s.name)));
      } else if (s.name.empty()) {
        // With the list focused, a name already typed blocks the way up; when opening, the name
        // stays empty and BackSpace goes up.
        GoUp(s);
      }
      return FileListOutcome::Open;
    case FileListKey::Up: to -= 1; break;
    case FileListKey::Down: to += 1; break;
    case FileListKey::PageUp: to -= kPageStep; break;
    case FileListKey::PageDown: to += kPageStep; break;
    case FileListKey::Home: to = 0; break;
    case FileListKey::End: to = static_cast<int>(s.entries.size()) - 1; break;
  }
  // Only the moving keys get here; `to` may lie outside the list, and Select clamps it.
  s.notice.clear();
  s.nameFocused = false;
  Select(s, to);
  return FileListOutcome::Open;
}

void TypeText(FileListState& s, std::string_view text) {
  if (!s.save) return;
  s.notice.clear();
  s.nameFocused = true;
  // Built on a copy so that SetName compares the finished name: text with nothing typeable in it
  // leaves the replace question standing.
  std::string name = s.name;
  for (char32_t c : DecodeUtf8(text)) {
    if (!Typeable(c)) continue;
    std::string character;
    AppendUtf8(character, c);
    // Counted in bytes but added by whole characters: at 254 bytes a two-byte character would make
    // 256, so it and the rest of the text are dropped.
    if (name.size() + character.size() > kLongestFileName) {
      s.notice = "A file name takes at most " + std::to_string(kLongestFileName) + " bytes.";
      break;
    }
    name += character;
  }
  SetName(s, std::move(name));
}

}  // namespace kv
