// Output folders kvhost writes into, made on demand as `mkdir -p` makes them.
#pragma once

#include <string>

namespace kvhost {

// Makes `path` and any missing parents; fails naming the folder and the
// reason (a file in the way, no permission).
void MakeFolders(const std::string& path);

}  // namespace kvhost
