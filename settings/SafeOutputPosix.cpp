// SafeOutput on POSIX systems: links followed, special files written into,
// regular files replaced by rename.
#ifndef _WIN32
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "settings/SafeOutput.h"

namespace kv {
namespace {

constexpr int kMostLinks = 40;  // as the kernel allows
constexpr int kMostAttempts = 100;
constexpr mode_t kModeBits = 07777;
// Apart from every other writer's in this process; the process id keeps it
// apart from other processes'.
std::atomic<unsigned> temporaryCount{0};

// The folder of `path` ("." for a bare name) into `out`.
void FolderOf(const char* path, char (&out)[SafeOutput::kLongestPath]) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) {
    std::strcpy(out, ".");
    return;
  }
  const size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
  std::memcpy(out, path, length);
  out[length] = 0;
}

void SyncFolderOf(const char* file) {
  char folder[SafeOutput::kLongestPath];
  FolderOf(file, folder);
  const int descriptor = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);  // some file systems refuse it for folders; the rename stands anyway
  close(descriptor);
}

}  // namespace

// Every symbolic link along the last component followed; the folders on
// the way are left to the kernel.
bool SafeOutput::FollowLinks(const char* path) {
  if (std::strlen(path) >= kLongestPath) return Refuse("cannot write", "the name is too long");
  std::strcpy(target_, path);
  for (int i = 0; i < kMostLinks; ++i) {
    struct stat st = {};
    if (lstat(target_, &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char link[kLongestPath];
    const ssize_t length = readlink(target_, link, sizeof link);
    if (length < 0) return Refuse("cannot follow the link", std::strerror(errno));
    if (static_cast<size_t>(length) >= sizeof link) return Refuse("cannot follow the link", "it is too long");
    link[length] = 0;
    char folder[kLongestPath];
    FolderOf(target_, folder);
    const bool beside = link[0] != '/' && std::strchr(target_, '/') != nullptr;
    const int written = beside ? std::snprintf(target_, sizeof target_, "%s/%s", folder, link)
                               : std::snprintf(target_, sizeof target_, "%s", link);
    if (written < 0 || static_cast<size_t>(written) >= sizeof target_)
      return Refuse("cannot follow the link", "it is too long");
  }
  return Refuse("cannot write", std::strerror(ELOOP));
}

bool SafeOutput::Open(const char* path, const Options& options) {
  Abandon();
  options_ = options;
  problem_[0] = 0;
  replacing_ = false;
  if (!FollowLinks(path)) return false;
  struct stat st = {};
  const bool exists = stat(target_, &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return Refuse("cannot write", "it is a folder");
  if (exists && !S_ISREG(st.st_mode)) {
    const bool fifo = S_ISFIFO(st.st_mode);
    const int waiting = fifo && !options_.waitForReader ? O_NONBLOCK : 0;
    descriptor_ = open(target_, O_WRONLY | O_NOCTTY | O_CLOEXEC | waiting);
    if (descriptor_ < 0)
      return Refuse("cannot write", fifo && errno == ENXIO ? "nothing reads from the FIFO" : std::strerror(errno));
    if (waiting != 0) fcntl(descriptor_, F_SETFL, fcntl(descriptor_, F_GETFL) & ~O_NONBLOCK);
    std::snprintf(special_, sizeof special_, "/proc/self/fd/%d", descriptor_);
    open_ = true;
    return true;
  }
  // What cp refuses: the user could not write the file itself (root can).
  if (exists && access(target_, W_OK) != 0)
    return Refuse("cannot write", errno == EACCES ? "the file is read-only" : std::strerror(errno));
  replacing_ = true;
  // A new file gets the mode the umask leaves, as the kernel applies it; a
  // replaced one its old mode, once the temporary is private.
  if (!CreateTemporary(exists ? 0600 : 0666)) return false;
  if (exists) {
    (void)!fchown(descriptor_, st.st_uid, st.st_gid);  // only where allowed; the mode matters more
    fchmod(descriptor_, st.st_mode & kModeBits);
  }
  return true;
}

bool SafeOutput::CreateTemporary(unsigned mode) {
  char folder[kLongestPath];
  FolderOf(target_, folder);
  long longest = pathconf(folder, _PC_NAME_MAX);
  if (longest <= 0) longest = NAME_MAX;
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    const unsigned count = temporaryCount.fetch_add(1, std::memory_order_relaxed) + 1;
    if (!TemporaryNameBeside(target_, options_.tag, static_cast<unsigned long>(getpid()), count,
                             static_cast<size_t>(longest), temporary_))
      return Refuse("cannot write", "the name is too long");
    // The watch knows the name before the file exists, so no signal can
    // find a temporary it does not know.
    if (options_.watch != nullptr && !options_.watch->Watch(temporary_, ticket_))
      return Refuse("cannot write", "too many files open for writing");
    descriptor_ = open(temporary_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (descriptor_ >= 0) {
      open_ = true;
      return true;
    }
    const int error = errno;
    Forget();
    if (error != EEXIST) return Refuse("cannot write", std::strerror(error));
    // Else a temporary a killed writer left: the next count.
  }
  return Refuse("cannot write", std::strerror(EEXIST));
}

bool SafeOutput::Write(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Refuse("cannot write", std::strerror(written < 0 ? errno : EIO));
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return true;
}

bool SafeOutput::Commit() {
  if (!open_) return Refuse("cannot write", "nothing is open");
  if (replacing_ && fsync(descriptor_) != 0) return Refuse("cannot write", std::strerror(errno));
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (close(descriptor) != 0) return Refuse("cannot write", std::strerror(errno));
  if (replacing_) {
    if (std::rename(temporary_, target_) != 0) return Refuse("cannot write", std::strerror(errno));
    Forget();
    SyncFolderOf(target_);
  }
  open_ = false;
  return true;
}

void SafeOutput::Abandon() {
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = -1;
  if (open_ && replacing_) unlink(temporary_);
  open_ = false;
  Forget();
}

}  // namespace kv
#endif
