/*
 * Keeps the paths of live temporary files in a fixed table that a signal handler can read, so an
 * ending signal still removes them. Watch claims a free slot and installs the handlers first;
 * Forget frees the slot by its ticket. The live flags are the only link between normal code and
 * the handler.
 */
#include "tools/kvhost/TemporaryFiles.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace kvhost {
namespace {

constexpr int kMostTemporaries = 8;
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct Entry {
  std::atomic<bool> live{false};
  char path[kv::SafeOutput::kLongestPath] = {};
};
// A lock inside the atomic could deadlock the handler if the signal came while it was held.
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
  // Blocks the other cleanup signals while one is handled, so two removals cannot overlap.
  for (int s : kCleanupSignals) sigaddset(&action.sa_mask, s);
  for (int s : kCleanupSignals) {
    struct sigaction previous = {};
    sigaction(s, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) sigaction(s, &action, nullptr);  // nohup stays nohup
  }
}

class Cleanup final : public kv::TemporaryWatch {
 public:
  bool Watch(const char* path, int& ticket) override {
    InstallHandlers();
    int slot = 0;
    while (slot < kMostTemporaries && entries[slot].live.load()) ++slot;
    // With 8 live paths the caller is told no.
    if (slot == kMostTemporaries) return false;
    // The path is in place before the handler may read it.
    std::strcpy(entries[slot].path, path);
    entries[slot].live.store(true);
    ticket = slot;
    return true;
  }
  void Forget(int ticket) override { entries[ticket].live.store(false); }
};

}  // namespace

kv::TemporaryWatch& SignalCleanup() {
  static Cleanup cleanup;
  return cleanup;
}

}  // namespace kvhost
