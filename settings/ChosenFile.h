// Opening a file the user chose to be read whole: a preset or a chunk.
//
// Only a regular file is read. Opening a FIFO waits for a writer and reading
// a device may never end, either of which would hold the thread that asked
// (the editor's, or kvhost's) for as long as it lasts; a folder has nothing
// to read. So the file is opened without waiting and refused before a byte
// is read unless it is a regular file.
#pragma once

#include <cstdio>

namespace kv {

// The file opened for reading, or nullptr: then `notRegular` says what the
// path is instead ("it is a FIFO, not a regular file"), or is nullptr when
// the open itself failed and errno tells why.
std::FILE* OpenChosenFile(const char* path, const char*& notRegular);

}  // namespace kv
