// Where a result is written: a preset from the editor, any output of kvhost.
//
// A regular file, or a name that does not exist yet, is replaced whole: the
// result goes into a temporary of its own beside it (".NAME.TAG-PID-N",
// created exclusively, so no two writers ever share one), is flushed, takes
// the old file's mode (and owner, where allowed), and is renamed over it
// only when complete; on any failure the old file stays as it was and the
// temporary is removed. Other hard links to the old file keep the old
// content: writing in place to keep them could leave a half-written file
// behind. A symbolic link is followed to the file it names, so the link
// stays a link. Anything else that exists (a FIFO, a device, a socket) is
// written straight into, as a shell redirection would: replacing /dev/null
// or a FIFO with a regular file would break whatever reads from it. A file
// its user could not write (mode 444) is refused, as cp refuses it.
//
// In Windows the same holds for files (a read-only attribute is refused,
// the others carried over); links and special files do not arise there.
//
// Failures are returned, never thrown: the module uses this behind its
// exports. Problem() then says what went wrong, as "cannot write: CAUSE".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kv {

// Told of every temporary before it exists and once it is gone or renamed,
// so that a process can remove the live ones when a signal ends it.
class TemporaryWatch {
 public:
  // False when it has no room to watch one more: the output is refused.
  virtual bool Watch(const char* path, int& ticket) = 0;
  virtual void Forget(int ticket) = 0;

 protected:
  ~TemporaryWatch() = default;
};

class SafeOutput {
 public:
  struct Options {
    const char* tag = "kveq";  // names the temporaries
    TemporaryWatch* watch = nullptr;
    // A FIFO without a reader: wait for one (as a shell does), or refuse it.
    bool waitForReader = true;
  };
  static constexpr size_t kLongestPath = 4096;

  SafeOutput() = default;
  // An output not committed is abandoned: the old file stays.
  ~SafeOutput() { Abandon(); }
  SafeOutput(const SafeOutput&) = delete;
  SafeOutput& operator=(const SafeOutput&) = delete;

  bool Open(const char* path, const Options& options);
  bool Write(std::span<const uint8_t> bytes);
  // Makes the result the output; after a failure nothing of it is left.
  bool Commit();
  void Abandon();

  // False for a special file, which takes bytes only in order.
  bool Replacing() const { return replacing_; }
#ifndef _WIN32
  int Descriptor() const { return descriptor_; }
#endif
  // A name for the file the bytes go into until Commit, for writers that
  // open by name.
  const char* WorkingPath() const { return replacing_ ? temporary_ : special_; }
  const char* Problem() const { return problem_; }

 private:
  bool Refuse(const char* what, const char* cause = nullptr);
  bool CreateTemporary(unsigned mode);
  bool FollowLinks(const char* path);
  void Forget();

  char target_[kLongestPath] = {};     // with symbolic links followed
  char temporary_[kLongestPath] = {};  // while replacing
  char special_[32] = {};              // the open special file, by descriptor
  char problem_[256] = {};
  Options options_;
  bool replacing_ = false;
  bool open_ = false;
  int ticket_ = -1;
#ifdef _WIN32
  void* handle_ = nullptr;
  unsigned long attributes_ = 0;  // the old file's, to carry over
#else
  int descriptor_ = -1;
#endif
};

// "DIR/.NAME.TAG-PID-N" beside `target` into `out`, NAME cut so that the
// whole name stays within `longestName` bytes; false when it cannot fit.
bool TemporaryNameBeside(const char* target, const char* tag, unsigned long pid, unsigned count, size_t longestName,
                         std::span<char> out);

}  // namespace kv
