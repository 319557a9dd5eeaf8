#include "x11editor/DesktopTools.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace kv {

namespace {

// A dialog's answer is a path or two: anything longer is no answer.
constexpr size_t kLongestOutput = 65536;

bool Spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t* actions, pid_t& pid) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return !argv.empty() && posix_spawnp(&pid, args[0], actions, nullptr, args.data(), environ) == 0;
}

bool Exited0(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool ProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string folders = path;
  for (size_t start = 0; start <= folders.size();) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, end - start);
    if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

bool RunProgram(const std::vector<std::string>& argv, std::string& output) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  const bool started = Spawn(argv, &actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  output.clear();
  bool tooLong = false;
  char chunk[512];
  // Read to the end, so that the program is not left blocked on a full pipe.
  for (ssize_t n; started && (n = read(out[0], chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    tooLong = tooLong || output.size() + static_cast<size_t>(n) > kLongestOutput;
    if (!tooLong) output.append(chunk, static_cast<size_t>(n));
  }
  close(out[0]);
  if (!output.empty() && output.back() == '\n') output.pop_back();
  const bool exited0 = started && Exited0(pid);
  if (tooLong) output.clear();
  return exited0 && !tooLong;
}

bool StartProgram(const std::vector<std::string>& argv) {
  // A child that starts the program and ends at once, so that no child of
  // the host's process is left to reap.
  pid_t pid = 0;
  std::vector<std::string> detached = {"sh", "-c", "\"$0\" \"$@\" >/dev/null 2>&1 &"};
  detached.insert(detached.end(), argv.begin(), argv.end());
  return Spawn(detached, nullptr, pid) && Exited0(pid);
}

}  // namespace kv
