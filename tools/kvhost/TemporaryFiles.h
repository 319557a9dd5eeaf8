// The temporaries kvhost writes its results into before renaming them over
// the target. Each one is created exclusively under a unique name, so two
// runs never share one, and it is removed again on every way a run can end
// early: a failure (the owner calls Remove) or SIGINT, SIGTERM or SIGHUP.
// The signal handler does only what is safe there: it unlinks the live
// temporaries, then re-raises the signal with its default action, so the
// exit status still names the signal.
#pragma once

#include <string>

namespace kvhost {

struct Temporary {
  std::string path;
  int descriptor = -1;  // open for writing, mode 0600
  int ticket = -1;
};

// A new file "DIR/.NAME.kvhost-PID-N" beside `target`, mode 0600 (NAME cut
// so the name fits the folder's limit); a Failure names `shownAs` and the
// cause.
Temporary CreateTemporary(const std::string& target, const std::string& shownAs);
// Renames it over `target`; false (errno set) leaves it for Remove.
bool RenameTemporary(Temporary& temporary, const std::string& target);
// Closes and unlinks it unless it was renamed.
void RemoveTemporary(Temporary& temporary);

}  // namespace kvhost
