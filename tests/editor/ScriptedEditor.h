// An open editor on a fake host, driven by input scripts on the virtual
// clock: the host lines of a script (set, transport, expect, snapshot) act
// on the fake host's assignment.
#pragma once

#include <string>
#include <vector>

#include "platform/soft/InputScript.h"
#include "tests/fixtures/FakeEditorHost.h"
#include "tests/fixtures/FakeHost.h"

namespace kv::test {

class ScriptedEditor : public platform::ScriptHost {
 public:
  // An assignment with the settings (NAME=TEXT each), its transport, and the
  // editor open on it; the codes of the opening are forgotten. The editor
  // reports to the fake host's record, or to `editorHost` where given (its
  // window and font become the fake host's, and what it heard is forgotten).
  explicit ScriptedEditor(const std::vector<std::string>& settings = {}, int32_t transport = 0,
                          int32_t notifyChanges = 0, FakeEditorHost* editorHost = nullptr);

  // Plays the script; "" when it ran through, else "LINE: reason".
  std::string Play(const std::string& script);

  std::string LiveText(const std::string& name);
  std::string StoredText(const std::string& name);

  bool Perform(const std::string& verb, const std::string& argument, std::string& reason) override;

  FakeHost host;
  int32_t slot = 0;
};

}  // namespace kv::test
