// The soft desktop names its files as Wine does, "Z:\\folder\\file"; the
// desktop's programs and the file system take the Unix path.
#pragma once

#include <string>

namespace kv {

std::string UnixPath(std::string desktopPath);
std::string DesktopPath(std::string unixPath);

}  // namespace kv
