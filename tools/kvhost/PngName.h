// Pictures are written as PNG only, so their names must say so: a viewer
// that trusts a .jpg name would refuse the file.
#pragma once

#include <string>

#include "tools/kvhost/Failure.h"

namespace kvhost {

inline void RequirePngName(const std::string& path) {
  const size_t dot = path.rfind('.');
  std::string extension = dot == std::string::npos || path.find('/', dot) != std::string::npos ? "" : path.substr(dot);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (extension != ".png") FailArgument(path + ": pictures are written as PNG; give the output a .png name");
}

}  // namespace kvhost
