/*
 * Reads a folder once into a sorted list and works out the path an entry leads to. ListFolder
 * reports failure in words beside whatever it could read, so a caller has entries to show in
 * either case. EnterFolder works on the text of the path alone and never asks the file system.
 */
#include "x11editor/FolderListing.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kv {

namespace {

std::string Reason(int error) {
  char text[128];
  return strerror_r(error, text, sizeof text);  // GNU: the message, in text or static
}

std::string CannotOpen(int error) {
  if (error == ENOENT || error == ENOTDIR) return "This folder is not there (any more).";
  if (error == EACCES || error == EPERM) return "You have no permission to read this folder.";
  return "This folder cannot be read: " + Reason(error) + ".";
}

// Whether an entry is a folder or a plain file, following symbolic links;
// false for anything else and for an entry gone since it was read.
bool Kind(DIR* d, const dirent& e, bool& folder) {
  if (e.d_type == DT_DIR || e.d_type == DT_REG) {
    folder = e.d_type == DT_DIR;
    return true;
  }
  // Reached for symbolic links and for file systems that give no type; flags of 0 make fstatat
  // follow the link.
  struct stat s{};
  if (fstatat(dirfd(d), e.d_name, &s, 0) != 0) return false;
  folder = S_ISDIR(s.st_mode);
  return folder || S_ISREG(s.st_mode);
}

}  // namespace

FolderContents ListFolder(const std::string& folder, const std::vector<std::string>& patterns) {
  FolderContents out;
  out.entries.push_back({"..", true});
  DIR* d = opendir(folder.c_str());
  if (d == nullptr) {
    out.problem = CannotOpen(errno);
    return out;
  }
  std::vector<FolderEntry> folders, files;
  for (;;) {
    // readdir returns null both at the end and on an error, and only errno tells them apart; Kind
    // may have set it in the round before.
    errno = 0;
    const dirent* e = readdir(d);
    if (e == nullptr) {
      if (errno != 0) out.problem = "Only part of this folder could be read: " + Reason(errno) + ".";
      break;
    }
    // This also drops the system's own "." and "..", so the way up is not listed twice.
    if (e->d_name[0] == '.' || e->d_name[0] == '\0') continue;
    if (folders.size() + files.size() >= kMostFolderEntries) {
      out.problem = "This folder holds too many entries: only " + std::to_string(kMostFolderEntries) + " are listed.";
      break;
    }
    bool isFolder = false;
    if (!Kind(d, *e, isFolder)) continue;
    // Folders are listed whatever the patterns; with no patterns at all, no file is.
    if (isFolder) {
      folders.push_back({e->d_name, true});
    } else if (std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
                 return fnmatch(p.c_str(), e->d_name, FNM_CASEFOLD) == 0;
               })) {
      files.push_back({e->d_name, false});
    }
  }
  closedir(d);
  // Compares bytes, so "B" comes before "a".
  auto byName = [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  out.entries.insert(out.entries.end(), folders.begin(), folders.end());
  out.entries.insert(out.entries.end(), files.begin(), files.end());
  return out;
}

// "/a/b/" with ".." gives "/a", and "/a" gives "/". The root is its own parent, and a relative
// name without a slash leads to "/" too.
std::string EnterFolder(const std::string& folder, const std::string& name) {
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (name != "..") return (base == "/" ? "" : base) + "/" + name;
  const size_t slash = base.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? "/" : base.substr(0, slash);
}

}  // namespace kv
