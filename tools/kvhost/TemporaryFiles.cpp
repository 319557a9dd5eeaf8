#include "tools/kvhost/TemporaryFiles.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/kvhost/Failure.h"

namespace kvhost {
namespace {

constexpr int kMostTemporaries = 8;
constexpr char kSuffix[] = ".kvhost-";
constexpr size_t kLongestTag = 24;  // "PID-COUNT"
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct Entry {
  std::atomic<bool> live{false};
  char path[PATH_MAX] = {};
};
static_assert(std::atomic<bool>::is_always_lock_free);
Entry entries[kMostTemporaries];

void RemoveAndReraise(int signal) {
  for (Entry& e : entries)
    if (e.live.load()) unlink(e.path);
  ::signal(signal, SIG_DFL);
  raise(signal);  // delivered as the handler returns
}

void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action = {};
  action.sa_handler = RemoveAndReraise;
  sigemptyset(&action.sa_mask);
  for (int s : kCleanupSignals) sigaddset(&action.sa_mask, s);
  for (int s : kCleanupSignals) {
    struct sigaction previous = {};
    sigaction(s, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) sigaction(s, &action, nullptr);  // nohup stays nohup
  }
}

// "DIR/.NAME.kvhost-", NAME cut to leave room for the tag.
std::string PrefixBeside(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  long longest = pathconf(dir.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = NAME_MAX;
  const size_t room = static_cast<size_t>(longest) - 1 - (sizeof kSuffix - 1) - kLongestTag;
  return (slash == std::string::npos ? "" : dir) + "." + name.substr(0, room) + kSuffix;
}

}  // namespace

Temporary CreateTemporary(const std::string& target, const std::string& shownAs) {
  InstallHandlers();
  static unsigned count = 0;
  const std::string prefix = PrefixBeside(target);
  Temporary t;
  int slot = 0;
  while (slot < kMostTemporaries && entries[slot].live.load()) ++slot;
  if (slot == kMostTemporaries) Fail(shownAs + ": cannot write: too many files open for writing");
  // The name is known to the handler before the file exists, so no signal
  // can find a temporary it does not know; the process id keeps it apart
  // from every other run's, the count from this run's others.
  for (int attempt = 0; attempt < 100; ++attempt) {
    t.path = prefix + std::to_string(getpid()) + "-" + std::to_string(++count);
    if (t.path.size() >= PATH_MAX) Fail(shownAs + ": cannot write: the name is too long");
    std::memcpy(entries[slot].path, t.path.c_str(), t.path.size() + 1);
    entries[slot].live.store(true);
    t.descriptor = open(t.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (t.descriptor >= 0) {
      t.ticket = slot;
      return t;
    }
    entries[slot].live.store(false);
    if (errno != EEXIST) break;  // else a temporary a killed run left: the next count
  }
  Fail(shownAs + ": cannot write: " + std::strerror(errno));
}

bool RenameTemporary(Temporary& temporary, const std::string& target) {
  if (std::rename(temporary.path.c_str(), target.c_str()) != 0) return false;
  entries[temporary.ticket].live.store(false);
  temporary.ticket = -1;
  return true;
}

void RemoveTemporary(Temporary& temporary) {
  if (temporary.descriptor >= 0) close(temporary.descriptor);
  temporary.descriptor = -1;
  if (temporary.ticket < 0) return;
  unlink(temporary.path.c_str());
  entries[temporary.ticket].live.store(false);
  temporary.ticket = -1;
}

}  // namespace kvhost
