/*
 * Brings an assignment into the asked state before its editor opens: the settings are parsed and
 * written, the slot is applied, the transport is set, and only then does the window open.
 */
#include "tests/editor/ScriptedEditor.h"

#include <stdexcept>

#include "params/ParamTable.h"

namespace kv::test {

ScriptedEditor::ScriptedEditor(const std::vector<std::string>& settings, int32_t transport, FakeEditorHost* editorHost)
    : rig(48000, editorHost) {
  rig.desktop.UseVirtualClock(1000);
  slot = rig.Create(0);
  for (const std::string& s : settings) {
    const NamedValue v = ParseNamedValue(s);
    if (v.param < 0 || !v.value) throw std::invalid_argument("bad setting " + s);
    // Live and stored words start equal, so a script's "expect", which reads the stored one,
    // agrees with what is shown.
    rig.slots[slot].live.Set(v.param, *v.value);
    rig.slots[slot].stored.Set(v.param, *v.value);
  }
  rig.instance.Apply(slot, -1);
  SetTransport(transport);
  rig.Open(slot);
  rig.host.Said();
}

void ScriptedEditor::SetTransport(int32_t state) {
  rig.SetTransport(state);
  // As a host's start does, the words are applied anew in the new state.
  rig.instance.Apply(slot, -1);
}

}  // namespace kv::test
