/*
 * Reads a folder into the rows a chooser shows, and works out from text alone the path a row leads
 * to. ListFolder asks the file system afresh on every call and keeps nothing; EnterFolder never
 * touches the disk, so its result need not exist.
 */
#include "lv2/ui/FolderListing.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>

namespace kv {

std::vector<FolderEntry> ListFolder(const std::string& folder, const std::vector<std::string>& patterns) {
  std::vector<FolderEntry> folders, files;
  DIR* d = opendir(folder.c_str());
  // A folder that cannot be read still offers the way up.
  if (d == nullptr) return {{"..", true}};
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;
    struct stat s{};
    // stat follows symbolic links: a link to a folder lists as a folder, and a dangling one is
    // skipped here.
    if (stat((folder + "/" + name).c_str(), &s) != 0) continue;
    if (S_ISDIR(s.st_mode)) {
      folders.push_back({name, true});
    } else if (S_ISREG(s.st_mode) && std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
                 return fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
               })) {
      files.push_back({name, false});
    }
  }
  closedir(d);
  auto byName = [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  std::vector<FolderEntry> out = {{"..", true}};
  out.insert(out.end(), folders.begin(), folders.end());
  out.insert(out.end(), files.begin(), files.end());
  return out;
}

std::string EnterFolder(const std::string& folder, const std::string& name) {
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // The root is emptied before joining, so "/" and "a" give "/a", not "//a".
  if (name != "..") return (base == "/" ? "" : base) + "/" + name;
  const size_t slash = base.find_last_of('/');
  // "/a/b" gives "/a"; "/a" has its slash at 0 and gives "/".
  return slash == std::string::npos || slash == 0 ? "/" : base.substr(0, slash);
}

}  // namespace kv
