// The temporaries kvhost's outputs are written into before they replace
// their targets (settings/SafeOutput.h) are removed again when SIGINT,
// SIGTERM or SIGHUP ends a run; a failure removes them on its own. The
// signal handler does only what is safe there: it unlinks the live
// temporaries, then re-raises the signal with its default action, so the
// exit status still names the signal.
#pragma once

#include "settings/SafeOutput.h"

namespace kvhost {

// The watch every output of kvhost is opened with; the handlers are
// installed when it first watches a temporary.
kv::TemporaryWatch& SignalCleanup();

}  // namespace kvhost
