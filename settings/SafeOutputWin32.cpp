// SafeOutput in Windows: a temporary of its own beside the file, moved over
// it once complete.
#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "settings/SafeOutput.h"

namespace kv {
namespace {

// Each attempt uses up one count, so this bounds how many names already in use are skipped before
// Open fails.
constexpr int kMostAttempts = 100;
constexpr size_t kLongestName = 255;
// The attributes a replaced file keeps; read-only is refused instead.
constexpr DWORD kCarriedAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// Shared by every SafeOutput in the process. Only distinct numbers matter, not their order between
// threads, so relaxed increments are enough.
std::atomic<unsigned> temporaryCount{0};

// The system's words for an error, without the closing period and line end.
void Describe(DWORD error, char (&text)[160]) {
  // No arguments are passed, so inserts such as %1 must be left as text; without IGNORE_INSERTS,
  // messages holding them could not be formatted.
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                sizeof text, nullptr);
  while (length > 0 && std::strchr("\r\n. ", text[length - 1]) != nullptr) --length;
  text[length] = 0;
  if (length == 0) std::snprintf(text, sizeof text, "Windows error %lu", static_cast<unsigned long>(error));
}

}  // namespace

// Abandon runs first because it needs the previous output's handle, temporary name and open flag.
// The target itself is only inspected here; it stays as it was until Commit.
bool SafeOutput::Open(const char* path, const Options& options) {
  Abandon();
  options_ = options;
  problem_[0] = 0;
  replacing_ = true;
  if (std::strlen(path) >= kLongestPath) return Refuse("cannot write", "the name is too long");
  std::strcpy(target_, path);
  const DWORD attributes = GetFileAttributesA(target_);
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Refuse("cannot write", "it is a folder");
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return Refuse("cannot write", "the file is read-only");
  // Kept for Commit, which sets them on the temporary; 0 means there is nothing to set.
  attributes_ = exists ? attributes & kCarriedAttributes : 0;
  return CreateTemporary(0);
}

bool SafeOutput::CreateTemporary(unsigned) {
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    const unsigned count = temporaryCount.fetch_add(1, std::memory_order_relaxed) + 1;
    if (!TemporaryNameBeside(target_, options_.tag, GetCurrentProcessId(), count, kLongestName, temporary_))
      return Refuse("cannot write", "the name is too long");
    // Registered before the file is created, so the watch never lacks the name of an existing
    // temporary. A failed creation calls Forget before the next name is tried.
    if (options_.watch != nullptr && !options_.watch->Watch(temporary_, ticket_))
      return Refuse("cannot write", "too many files open for writing");
    // CREATE_NEW fails on an existing name instead of truncating another writer's file; share mode
    // 0 keeps others from opening it meanwhile.
    const HANDLE handle =
        CreateFileA(temporary_, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      handle_ = handle;
      open_ = true;
      return true;
    }
    // Read before Forget, since later system calls may overwrite it.
    const DWORD error = GetLastError();
    Forget();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      char cause[160];
      Describe(error, cause);
      return Refuse("cannot write", cause);
    }
  }
  return Refuse("cannot write", "no free name for a temporary file");
}

bool SafeOutput::Write(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit count, so a span of 2.5 GiB goes out as 1, 1 and 0.5 GiB.
    const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr) || written == 0) {
      char cause[160];
      Describe(GetLastError(), cause);
      return Refuse("cannot write", cause);
    }
    bytes = bytes.subspan(written);
  }
  return true;
}

// Each step runs only if those before it succeeded, except that the handle is closed even after a
// failed flush; the first error is the one reported. Failure returns before open_ is cleared,
// which lets Abandon delete the temporary.
bool SafeOutput::Commit() {
  if (!open_) return Refuse("cannot write", "nothing is open");
  char cause[160];
  const bool flushed = FlushFileBuffers(handle_) != 0;
  DWORD error = flushed ? 0 : GetLastError();
  const bool closed = CloseHandle(handle_) != 0;
  if (error == 0 && !closed) error = GetLastError();
  handle_ = nullptr;
  if (error == 0 && attributes_ != 0 && !SetFileAttributesA(temporary_, attributes_)) error = GetLastError();
  // Both names are in one folder, so this is a rename, and the target appears complete with its
  // attributes already set.
  if (error == 0 && !MoveFileExA(temporary_, target_, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = GetLastError();
  if (error != 0) {
    Describe(error, cause);
    return Refuse("cannot write", cause);
  }
  Forget();
  open_ = false;
  return true;
}

void SafeOutput::Abandon() {
  // Closed before deleting: the handle shares nothing, so DeleteFileA would fail while it is open.
  if (handle_ != nullptr) CloseHandle(handle_);
  handle_ = nullptr;
  if (open_) DeleteFileA(temporary_);
  open_ = false;
  Forget();
}

}  // namespace kv
#endif
