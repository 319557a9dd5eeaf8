// A user-facing error of kvhost: one line naming the file and the problem.
#pragma once

#include <string>

namespace kvhost {

struct Failure {
  std::string message;
  int exitStatus = 1;  // 2 for a command line kvhost cannot run
};

[[noreturn]] inline void Fail(const std::string& message) { throw Failure{message}; }
[[noreturn]] inline void FailUsage(const std::string& message) { throw Failure{message, 2}; }

}  // namespace kvhost
