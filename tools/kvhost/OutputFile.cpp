/*
 * Writes a result so that a regular target changes only at Commit. The constructor follows links
 * and picks one of two modes, kept in replacing_: a temporary beside the target, or the special
 * file opened directly. Write and WorkingPath lead the bytes there, and Commit closes the
 * descriptor and, when replacing, renames the temporary over the target. An object destroyed
 * before Commit drops its temporary, so callers commit last, once everything is written.
 */
#include "tools/kvhost/OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/kvhost/Failure.h"

namespace kvhost {
namespace {

constexpr int kMostLinks = 40;  // as the kernel allows

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A bare name gives ".", and a slash at index 0 is kept, so "/out" gives "/" and not an empty
  // string.
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// The path with every symbolic link along the last component followed; the
// folders on the way are left to the kernel.
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int i = 0; i < kMostLinks; ++i) {
    struct stat st = {};
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    // Some file systems, /proc among them, report size 0 for a link; PATH_MAX bytes are offered
    // then, and the resize below trims to what readlink returned.
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
    const ssize_t length = readlink(current.c_str(), link.data(), link.size());
    if (length < 0) Fail(path + ": cannot follow the link: " + std::strerror(errno));
    link.resize(static_cast<size_t>(length));
    const bool absolute = !link.empty() && link.front() == '/';
    // A relative link counts from the folder that holds it: "out/a" pointing to "b" becomes
    // "out/b".
    current = absolute || current.find('/') == std::string::npos ? link : FolderOf(current) + "/" + link;
  }
  Fail(path + ": cannot write: " + std::strerror(ELOOP));
}

void SyncFolder(const std::string& file) {
  const int folder = open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  fsync(folder);  // some file systems refuse it for folders; the rename stands anyway
  close(folder);
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path), target_(FollowLinks(path)) {
  struct stat st = {};
  const bool exists = stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) Fail(path_ + ": cannot write: it is a folder");
  if (exists && !S_ISREG(st.st_mode)) {
    descriptor_ = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor_ < 0) FailWriting(std::strerror(errno));
    return;
  }
  replacing_ = true;
  temporary_ = CreateTemporary(target_, path_);
  descriptor_ = temporary_.descriptor;
  if (exists) {
    (void)!fchown(descriptor_, st.st_uid, st.st_gid);  // only where allowed; the mode matters more
    // The mode is set after the owner because a change of owner can clear the set-user-ID and
    // set-group-ID bits.
    fchmod(descriptor_, st.st_mode & 07777);
  } else {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives a
    // new file mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor_, 0666 & ~mask);
  }
}

OutputFile::~OutputFile() {
  if (replacing_) {
    RemoveTemporary(temporary_);
  } else if (descriptor_ >= 0) {
    close(descriptor_);
  }
}

std::string OutputFile::WorkingPath() const {
  return replacing_ ? temporary_.path : "/proc/self/fd/" + std::to_string(descriptor_);
}

void OutputFile::Write(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A short write is normal and the loop goes on with the rest. A return of 0 sets no errno, so
    // it is reported as EIO.
    if (written <= 0) FailWriting(std::strerror(written < 0 ? errno : EIO));
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
}

void OutputFile::Commit() {
  if (!replacing_) {
    const int descriptor = descriptor_;
    // Cleared before the close, so that the destructor cannot close the same number again if this
    // close fails.
    descriptor_ = -1;
    if (close(descriptor) != 0) FailWriting(std::strerror(errno));
    return;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an incomplete file.
  if (fsync(descriptor_) != 0) FailWriting(std::strerror(errno));
  const int descriptor = descriptor_;
  temporary_.descriptor = descriptor_ = -1;
  if (close(descriptor) != 0) FailWriting(std::strerror(errno));
  if (!RenameTemporary(temporary_, target_)) FailWriting(std::strerror(errno));
  SyncFolder(target_);
}

[[noreturn]] void OutputFile::FailWriting(const std::string& problem) const {
  Fail(path_ + ": cannot write: " + problem);
}

void WriteOutputBytes(const std::string& path, std::span<const uint8_t> bytes) {
  OutputFile output(path);
  output.Write(bytes);
  output.Commit();
}

void WriteOutputByName(const std::string& path, const std::function<bool(const char* name)>& writer) {
  OutputFile output(path);
  // Cleared so that an older error is not blamed on the writer; a writer that fails without
  // setting errno is reported as EIO.
  errno = 0;
  if (!writer(output.WorkingPath().c_str())) output.FailWriting(std::strerror(errno != 0 ? errno : EIO));
  output.Commit();
}

}  // namespace kvhost
