/*
 * Finds the module's folder by cutting its file name in place, then builds the data folder's path
 * from the result, so the cut has to come first.
 */
#include "instance/ModuleFolder.h"

#include <cstring>

namespace kv {

void CutToFolder(char (&path)[260]) {
  path[259] = 0;
  const size_t length = std::strlen(path);
  if (length == 0) {
    std::strcpy(path, "C:\\");
    return;
  }
  for (size_t i = length - 1; i >= 1; --i) {
    if (path[i] == '\\') {
      path[i + 1] = 0;
      break;
    }
  }
  const size_t cut = std::strlen(path);
  // The bound keeps room for the backslash and its zero: at most they land at 258 and 259.
  if (path[cut - 1] != '\\' && cut + 1 < sizeof path) {
    path[cut] = '\\';
    path[cut + 1] = 0;
  }
}

void FindModuleFolders(platform::Platform& platform, char (&moduleFolder)[260], char (&dataFolder)[260]) {
  platform.ModuleFileName(moduleFolder, sizeof moduleFolder);
  CutToFolder(moduleFolder);
  std::strcpy(dataFolder, moduleFolder);
  std::strncat(dataFolder, "kveq\\", sizeof dataFolder - std::strlen(dataFolder) - 1);
}

}  // namespace kv
