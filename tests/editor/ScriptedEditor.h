// An open editor on the editor rig, driven by input scripts on the virtual
// clock: the host lines of a script act on the rig's assignment.
#pragma once

#include <string>
#include <vector>

#include "tests/fixtures/EditorRig.h"
#include "tests/fixtures/FakeEditorHost.h"
#include "tests/fixtures/ScriptedEditing.h"

namespace kv::test {

class ScriptedEditor : public ScriptedEditing {
 public:
  // An assignment with the settings (NAME=TEXT each), its transport, and the
  // editor open on it. The editor's host is the rig's own, or `editorHost`
  // where given (what it heard of the opening is forgotten).
  explicit ScriptedEditor(const std::vector<std::string>& settings = {}, int32_t transport = 0,
                          FakeEditorHost* editorHost = nullptr);

  Assignment& Edited() override { return rig.slots[slot]; }

  EditorRig rig;
  int32_t slot = 0;

 protected:
  platform::SoftPlatform& Desktop() override { return rig.desktop; }
  platform::WindowHandle EditorWindow() override { return rig.editor.window; }
  void SetTransport(int32_t state) override;
  void SetShownWord(int p, int32_t value) override { rig.SetWord(slot, p, value, true); }
};

}  // namespace kv::test
