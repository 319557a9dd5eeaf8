/*
 * Swaps slashes and adds or drops the drive prefix, so Z:\a\b and /a/b turn into each other.
 */
#include "x11editor/DesktopPaths.h"

#include <algorithm>

namespace kv {

std::string UnixPath(std::string path) {
  if (path.size() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') path.erase(0, 2);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string DesktopPath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return "Z:" + path;
}

}  // namespace kv
