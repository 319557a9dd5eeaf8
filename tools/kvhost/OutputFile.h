// Where kvhost puts a result (process, chunk write, preset save, pictures).
//
// A regular file, or a name that does not exist yet, is replaced whole: the
// result goes into a unique temporary beside it, is flushed, takes the old
// file's mode (and owner, where allowed), and is renamed over it only when
// complete, with the folder flushed after; on any failure the old file
// stays as it was and the temporary is removed. Other hard links to the old
// file keep the old content: writing in place to keep them could leave a
// half-written file behind. A symbolic link is followed to the file it
// names, so the link stays a link. Anything else that exists (a FIFO, a
// device, a socket) is written straight into, as a shell redirection would:
// replacing /dev/null or a FIFO with a regular file would break whatever
// reads from it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "tools/kvhost/TemporaryFiles.h"

namespace kvhost {

class OutputFile {
 public:
  // Opens the output (a FIFO blocks until it has a reader); a Failure names
  // `path` and the cause.
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& Path() const { return path_; }
  int Descriptor() const { return descriptor_; }
  // False for a special file, which takes bytes only in order.
  bool Seekable() const { return replacing_; }
  // A name for the file the bytes go into until Commit, for writers that
  // open by name.
  std::string WorkingPath() const;

  void Write(std::span<const uint8_t> bytes);
  // Makes the result the output; after a Failure nothing of it is left.
  void Commit();
  // "PATH: cannot write: PROBLEM".
  [[noreturn]] void FailWriting(const std::string& problem) const;

 private:
  std::string path_;    // as the user gave it, for messages
  std::string target_;  // with symbolic links followed
  bool replacing_ = false;
  Temporary temporary_;
  int descriptor_ = -1;
};

// A whole small result (a chunk, a preset) written as above.
void WriteOutputBytes(const std::string& path, std::span<const uint8_t> bytes);
// The same for a writer that opens a file by name and says whether it
// wrote it all (a picture).
void WriteOutputByName(const std::string& path, const std::function<bool(const char* name)>& writer);

}  // namespace kvhost
