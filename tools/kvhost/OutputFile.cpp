/*
 * Wraps SafeOutput so that a failed step throws a Failure naming the user's path. The order is
 * open, write, then Commit, which alone makes the bytes the result. The two helpers run that whole
 * sequence, one for bytes in memory and one for a writer that opens a file by name.
 */
#include "tools/kvhost/OutputFile.h"

#include <cerrno>
#include <cstring>

#include "tools/kvhost/Failure.h"
#include "tools/kvhost/TemporaryFiles.h"

namespace kvhost {

OutputFile::OutputFile(const std::string& path) : path_(path) {
  kv::SafeOutput::Options options;
  options.tag = "kvhost";
  options.watch = &SignalCleanup();
  if (!output_.Open(path.c_str(), options)) Failed();
}

void OutputFile::Write(std::span<const uint8_t> bytes) {
  if (!output_.Write(bytes)) Failed();
}

void OutputFile::Commit() {
  if (!output_.Commit()) Failed();
}

[[noreturn]] void OutputFile::FailWriting(const std::string& problem) const {
  Fail(path_ + ": cannot write: " + problem);
}

[[noreturn]] void OutputFile::Failed() const { Fail(path_ + ": " + output_.Problem()); }

void WriteOutputBytes(const std::string& path, std::span<const uint8_t> bytes) {
  OutputFile output(path);
  output.Write(bytes);
  output.Commit();
}

void WriteOutputByName(const std::string& path, const std::function<bool(const char* name)>& writer) {
  OutputFile output(path);
  // Cleared so that an old error is not blamed on this writer; if it fails without setting errno,
  // EIO is reported. FailWriting throws, so a failed picture never reaches Commit.
  errno = 0;
  if (!writer(output.WorkingPath().c_str())) output.FailWriting(std::strerror(errno != 0 ? errno : EIO));
  output.Commit();
}

}  // namespace kvhost
