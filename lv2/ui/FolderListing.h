// What the built-in file list shows of a folder: the way up, the folders
// in it, then the files whose names match one of the patterns (case
// ignored), each group sorted by name. Hidden entries are left out.
#pragma once

#include <string>
#include <vector>

namespace kv {

struct FolderEntry {
  std::string name;
  bool folder = false;
};

std::vector<FolderEntry> ListFolder(const std::string& folder, const std::vector<std::string>& patterns);

// The folder an entry leads to: "..", a folder in it.
std::string EnterFolder(const std::string& folder, const std::string& name);

}  // namespace kv
