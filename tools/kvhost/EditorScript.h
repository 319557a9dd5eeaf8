// kvhost editor --script FILE [--out DIR] [--log]: plays a script of mouse
// input at the open editor on the soft desktop's virtual clock, then prints
// every word of the assignment's stored block as NAME=TEXT in parameter
// order. With --log, first what the module told the world meanwhile, in
// order: "host CODE VALUE" for every code sent to the host window and
// "box TEXT" for every message box.
#pragma once

#include <string>

#include "tools/kvhost/Session.h"

namespace kvhost {

struct ScriptOptions {
  std::string scriptFile;
  std::string outDir;  // where relative snapshot names go; "" the working folder
  bool log = false;
};

// The session's editor must not be open yet; a Failure names FILE:LINE.
void RunEditorScript(Session& session, const ScriptOptions& options);

}  // namespace kvhost
