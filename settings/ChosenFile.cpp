#include "settings/ChosenFile.h"

#include <cerrno>
#include <sys/stat.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kv {

namespace {

#ifdef _WIN32
using FileInfo = struct _stat;
int Describe(std::FILE* f, FileInfo& info) { return _fstat(_fileno(f), &info); }
constexpr unsigned kTypeBits = _S_IFMT, kRegular = _S_IFREG, kFifo = _S_IFIFO, kFolder = _S_IFDIR;
#else
using FileInfo = struct stat;
int Describe(std::FILE* f, FileInfo& info) { return fstat(fileno(f), &info); }
constexpr unsigned kTypeBits = S_IFMT, kRegular = S_IFREG, kFifo = S_IFIFO, kFolder = S_IFDIR;
#endif

const char* KindOf(unsigned type) {
  if (type == kFifo) return "it is a FIFO (named pipe), not a regular file";
  if (type == kFolder) return "it is a folder, not a file";
  return "it is a device or other special file, not a regular file";
}

// Opening a pipe or a device does not wait on Windows; reading one would.
// On POSIX systems opening a FIFO waits for a writer unless O_NONBLOCK is
// given, which changes nothing for reading a regular file.
std::FILE* OpenWithoutWaiting(const char* path) {
#ifdef _WIN32
  return std::fopen(path, "rb");
#else
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "rb");
  if (f == nullptr) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return f;
#endif
}

}  // namespace

std::FILE* OpenChosenFile(const char* path, const char*& notRegular) {
  notRegular = nullptr;
  std::FILE* f = OpenWithoutWaiting(path);
  if (f == nullptr) return nullptr;
  FileInfo info{};
  const bool known = Describe(f, info) == 0;
  const int error = errno;
  const unsigned type = static_cast<unsigned>(info.st_mode) & kTypeBits;
  if (known && type == kRegular) return f;
  std::fclose(f);
  if (known) notRegular = KindOf(type);
  errno = error;
  return nullptr;
}

}  // namespace kv
