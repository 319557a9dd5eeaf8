// A user-facing error of kvhost: one line naming the file and the problem.
// The exit status tells the two kinds apart: 2 for a command line kvhost
// cannot act on (an unknown option, a missing value, a value no parameter
// has), 1 for a run that failed (a file missing, unreadable or unwritable).
#pragma once

#include <string>

namespace kvhost {

struct Failure {
  std::string message;
  int status = 1;
  // The command's usage follows the message (a command line of the wrong shape).
  bool showUsage = false;
};

[[noreturn]] inline void Fail(const std::string& message) { throw Failure{message}; }
// A value on the command line that is not one kvhost takes.
[[noreturn]] inline void FailArgument(const std::string& message) { throw Failure{message, 2}; }
// A command line of the wrong shape: the message, then the command's usage.
[[noreturn]] inline void FailUsage(const std::string& message) { throw Failure{message, 2, true}; }

}  // namespace kvhost
