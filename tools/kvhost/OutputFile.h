// Where kvhost puts a result (process, chunk write, preset save, pictures):
// a SafeOutput (settings/SafeOutput.h) whose temporaries a signal removes
// too, and whose failures are Failures naming the file.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "settings/SafeOutput.h"

namespace kvhost {

class OutputFile {
 public:
  // Opens the output (a FIFO blocks until it has a reader).
  explicit OutputFile(const std::string& path);

  const std::string& Path() const { return path_; }
  int Descriptor() const { return output_.Descriptor(); }
  // False for a special file, which takes bytes only in order.
  bool Seekable() const { return output_.Replacing(); }
  // A name for the file the bytes go into until Commit, for writers that
  // open by name.
  std::string WorkingPath() const { return output_.WorkingPath(); }

  void Write(std::span<const uint8_t> bytes);
  // Makes the result the output; after a Failure nothing of it is left.
  void Commit();
  // "PATH: cannot write: PROBLEM".
  [[noreturn]] void FailWriting(const std::string& problem) const;

 private:
  [[noreturn]] void Failed() const;

  std::string path_;  // as the user gave it, for messages
  kv::SafeOutput output_;
};

// A whole small result (a chunk, a preset) written as above.
void WriteOutputBytes(const std::string& path, std::span<const uint8_t> bytes);
// The same for a writer that opens a file by name and says whether it
// wrote it all (a picture).
void WriteOutputByName(const std::string& path, const std::function<bool(const char* name)>& writer);

}  // namespace kvhost
