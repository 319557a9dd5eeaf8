// What the built-in file list shows of a folder: the way up, the folders
// in it, then the files whose names match one of the patterns (case
// ignored), each group sorted by name. Hidden entries are left out.
#pragma once

#include <string>
#include <vector>

namespace kv {

struct FolderEntry {
  std::string name;  // the bytes the file system holds
  bool folder = false;
};

struct FolderContents {
  std::vector<FolderEntry> entries;  // always the way up first, so that a folder that fails can be left
  std::string problem;               // why the folder is not shown whole, "" when it is
};

// So many entries are listed at most: a huge folder cannot take the editor's memory.
constexpr size_t kMostFolderEntries = 50000;

FolderContents ListFolder(const std::string& folder, const std::vector<std::string>& patterns);

// The folder an entry leads to: "..", a folder in it.
std::string EnterFolder(const std::string& folder, const std::string& name);

}  // namespace kv
