// A user-facing error of kvhost: one line naming the file and the problem.
#pragma once

#include <string>

namespace kvhost {

struct Failure {
  std::string message;
};

[[noreturn]] inline void Fail(const std::string& message) { throw Failure{message}; }

}  // namespace kvhost
