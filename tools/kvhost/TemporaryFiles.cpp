#include "tools/kvhost/TemporaryFiles.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/kvhost/Failure.h"

namespace kvhost {
namespace {

constexpr int kMostTemporaries = 8;
constexpr char kSuffix[] = ".kvhost-XXXXXX";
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

// The cleanup signals held for the object's lifetime.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : kCleanupSignals) sigaddset(&held, s);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

std::string TemplateBeside(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  long longest = pathconf(dir.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = NAME_MAX;
  const size_t room = static_cast<size_t>(longest) - 1 - (sizeof kSuffix - 1);
  return (slash == std::string::npos ? "" : dir) + "." + name.substr(0, room) + kSuffix;
}

}  // namespace

Temporary CreateTemporary(const std::string& target, const std::string& shownAs) {
  InstallHandlers();
  Temporary t;
  t.path = TemplateBeside(target);
  if (t.path.size() >= PATH_MAX) Fail(shownAs + ": cannot write: the name is too long");
  SignalsHeld held;
  int slot = 0;
  while (slot < kMostTemporaries && entries[slot].live.load()) ++slot;
  if (slot == kMostTemporaries) Fail(shownAs + ": cannot write: too many files open for writing");
  t.descriptor = mkostemp(t.path.data(), O_CLOEXEC);
  if (t.descriptor < 0) Fail(shownAs + ": cannot write: " + std::strerror(errno));
  std::memcpy(entries[slot].path, t.path.c_str(), t.path.size() + 1);
  entries[slot].live.store(true);
  t.ticket = slot;
  return t;
}

bool RenameTemporary(Temporary& temporary, const std::string& target) {
  SignalsHeld held;
  if (std::rename(temporary.path.c_str(), target.c_str()) != 0) return false;
  entries[temporary.ticket].live.store(false);
  temporary.ticket = -1;
  return true;
}

void RemoveTemporary(Temporary& temporary) {
  if (temporary.descriptor >= 0) close(temporary.descriptor);
  temporary.descriptor = -1;
  if (temporary.ticket < 0) return;
  SignalsHeld held;
  unlink(temporary.path.c_str());
  entries[temporary.ticket].live.store(false);
  temporary.ticket = -1;
}

}  // namespace kvhost
