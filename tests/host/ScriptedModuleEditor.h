// The module's editor open on a fake host, driven by input scripts on the
// virtual clock: the host lines of a script (set, transport, expect,
// snapshot) go through the host's commands on its assignment, and the host
// window hears the codes the closed host would.
#pragma once

#include <string>
#include <vector>

#include "tests/fixtures/FakeHost.h"
#include "tests/fixtures/ScriptedEditing.h"

namespace kv::test {

class ScriptedModuleEditor : public ScriptedEditing {
 public:
  // An assignment with the settings (NAME=TEXT each), its transport, and the
  // editor open on it; the codes of the opening are forgotten.
  explicit ScriptedModuleEditor(const std::vector<std::string>& settings = {}, int32_t transport = 0);

  Assignment& Edited() override { return host.module().slots[slot]; }

  FakeHost host;
  int32_t slot = 0;

 protected:
  platform::SoftPlatform& Desktop() override { return host.desktop(); }
  platform::WindowHandle EditorWindow() override { return host.module().editor.window; }
  void SetTransport(int32_t state) override { host.Start(slot, state); }
  void SetShownWord(int p, int32_t value) override;
};

}  // namespace kv::test
