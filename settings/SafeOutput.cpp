/*
 * Builds the name of a temporary in the target's own folder and handles the end of an output: a
 * refusal records its message before abandoning the work, and a watch ticket is given back once.
 */
#include "settings/SafeOutput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kv {

bool TemporaryNameBeside(const char* target, const char* tag, unsigned long pid, unsigned count, size_t longestName,
                         std::span<char> out) {
  const char* slash = std::strrchr(target, '/');
#ifdef _WIN32
  if (const char* back = std::strrchr(target, '\\'); back != nullptr && (slash == nullptr || back > slash))
    slash = back;
#endif
  const size_t folderLength = slash == nullptr ? 0 : static_cast<size_t>(slash - target) + 1;
  const char* name = target + folderLength;
  char suffix[64];
  const int suffixLength = std::snprintf(suffix, sizeof suffix, ".%s-%lu-%u", tag, pid, count);
  // The 2 stands for the leading dot and at least one character of the name. With a limit of 255
  // and the suffix ".kveq-12-3" (10 characters), 244 remain for the name.
  if (suffixLength < 0 || static_cast<size_t>(suffixLength) + 2 > longestName) return false;
  const size_t room = longestName - 1 - static_cast<size_t>(suffixLength);
  const size_t nameLength = std::min(std::strlen(name), room);
  const int written = std::snprintf(out.data(), out.size(), "%.*s.%.*s%s", static_cast<int>(folderLength), target,
                                    static_cast<int>(nameLength), name, suffix);
  return written > 0 && static_cast<size_t>(written) < out.size();
}

bool SafeOutput::Refuse(const char* what, const char* cause) {
  if (cause != nullptr) {
    std::snprintf(problem_, sizeof problem_, "%s: %s", what, cause);
  } else {
    std::snprintf(problem_, sizeof problem_, "%s", what);
  }
  Abandon();
  return false;
}

// Resetting the ticket makes a second call do nothing.
void SafeOutput::Forget() {
  if (ticket_ >= 0 && options_.watch != nullptr) options_.watch->Forget(ticket_);
  ticket_ = -1;
}

}  // namespace kv
