/*
 * Carries one assignment's settings between a file and an AssignmentRecord. Loading takes two
 * calls: ReadWholeFile fills the caller's block, then ParsePreset goes by the header to send the
 * bytes to the chunk reader or the text parser. Saving formats the record into a buffer on the
 * stack and passes the finished bytes to a SafeOutput. Reading, parsing and writing each reset the
 * PresetStatus first, so one status can serve several calls in turn.
 */
#include "settings/PresetFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "params/ParamTable.h"
#include "settings/ChosenFile.h"
#include "settings/ChunkReader.h"
#include "settings/ChunkWriter.h"
#include "settings/SafeOutput.h"

namespace kv {

namespace {

// For trouble with the file itself: the line stays 0 and the message lacks the "Improper Preset
// Format!" that RefusePreset puts before complaints about content.
void Fail(PresetStatus& status, const char* what, const char* cause = nullptr) {
  status.ok = false;
  status.line = 0;
  if (cause != nullptr) {
    std::snprintf(status.message, sizeof status.message, "%s: %s", what, cause);
  } else {
    std::snprintf(status.message, sizeof status.message, "%s", what);
  }
}

// Only `s` is folded to lower case, so `suffix` must be given in lower case: "A.KVT" matches
// ".kvt".
bool EndsWithIgnoringCase(const char* s, const char* suffix) {
  const size_t n = std::strlen(s), m = std::strlen(suffix);
  if (n < m) return false;
  for (size_t i = 0; i < m; ++i) {
    char a = s[n - m + i], b = suffix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

bool IsTextPresetName(const char* path) { return EndsWithIgnoringCase(path, ".kvt"); }

bool ReadWholeFile(const char* path, std::span<uint8_t> work, size_t& length, PresetStatus& status) {
  status = PresetStatus{};
  length = 0;
  const char* notRegular = nullptr;
  std::FILE* f = OpenChosenFile(path, notRegular);
  if (f == nullptr) {
    if (notRegular != nullptr) {
      Fail(status, notRegular);
    } else {
      Fail(status, "cannot open the file", std::strerror(errno));
    }
    return false;
  }
  // ferror tells whether the read failed and errno only supplies the cause. Clearing it keeps an
  // older error out of the message, and it is copied before fclose can change it.
  errno = 0;
  length = std::fread(work.data(), 1, work.size(), f);
  const bool failed = std::ferror(f) != 0;
  const int error = errno;
  // A file that exactly fills `work` looks the same as one cut off by it, so one more byte is
  // asked for: getting it means the file is too large.
  uint8_t more = 0;
  const bool tooLarge = !failed && std::fread(&more, 1, 1, f) == 1;
  std::fclose(f);
  if (failed) {
    Fail(status, "cannot read the file", std::strerror(error));
  } else if (tooLarge) {
    char what[96];
    std::snprintf(what, sizeof what, "larger than %zu bytes", work.size());
    Fail(status, what);
  } else if (length == 0) {
    Fail(status, "the file is empty");
  }
  return status.ok;
}

namespace {

// A binary preset is refused, as a text one is, when a word holds no value
// of its table; the first such word is named.
bool RefuseWordsOffTheTables(const AssignmentRecord& r, PresetStatus& status) {
  for (const bool inB : {false, true}) {
    const uint64_t clamped = inB ? r.clampedB : r.clampedA;
    for (int p = 0; p < kParamCount; ++p) {
      // Bit p marks a word that did not fit its range. The record holds only the adjusted value,
      // so the mask is the one trace of it.
      if ((clamped >> p & 1) == 0) continue;
      char reason[96];
      std::snprintf(reason, sizeof reason, "%s%s holds a value outside its table", Info(p).name,
                    inB ? " of memory B" : "");
      RefusePreset(status, 0, reason);
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParsePreset(std::span<const uint8_t> content, AssignmentRecord& record, int& version, PresetStatus& status) {
  status = PresetStatus{};
  version = ChunkVersionOf(content);
  if (version == 0) return ParsePresetText(content, record, status);
  if (!IsSingleAssignmentChunk(content)) {
    RefusePreset(status, 0, "a settings chunk, but not the chunk of one assignment (as long as its version "
                            "writes it: 168, 292 or 320 bytes)");
    return false;
  }
  // Read into a local, because the reader fills its output before the mask test can refuse it.
  AssignmentRecord read;
  int readVersion = 0;
  ReadSingleAssignment(content, read, readVersion);  // the length test leaves nothing to refuse
  if (RefuseWordsOffTheTables(read, status)) return false;
  record = read;
  return true;
}

bool WriteWholeFile(const char* path, std::span<const uint8_t> bytes, PresetStatus& status) {
  status = PresetStatus{};
  SafeOutput output;
  SafeOutput::Options options;
  // The editor's thread must not hang on a FIFO nobody reads.
  options.waitForReader = false;
  if (output.Open(path, options) && output.Write(bytes) && output.Commit()) return true;
  Fail(status, output.Problem());
  return false;
}

size_t FormatPreset(const char* path, const AssignmentRecord& record, std::span<uint8_t, kLongestSavedPreset> out) {
  if (IsTextPresetName(path))
    return FormatPresetText(record, std::span(reinterpret_cast<char*>(out.data()), out.size()));
  return WriteSingleAssignment(record, out);
}

bool SavePreset(const char* path, const AssignmentRecord& record, PresetStatus& status) {
  uint8_t bytes[kLongestSavedPreset];
  return WriteWholeFile(path, std::span(bytes, FormatPreset(path, record, bytes)), status);
}

}  // namespace kv
