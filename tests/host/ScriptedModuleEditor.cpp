/*
 * Prepares an assignment's words before the editor opens on it, and later changes a shown word by
 * setting it through the host and then asking for its redraw.
 */
#include "tests/host/ScriptedModuleEditor.h"

#include <stdexcept>

#include "params/ParamTable.h"

namespace kv::test {

ScriptedModuleEditor::ScriptedModuleEditor(const std::vector<std::string>& settings, int32_t transport) : host(48000) {
  host.desktop().UseVirtualClock(1000);
  slot = host.Create(0);
  for (const std::string& s : settings) {
    const NamedValue v = ParseNamedValue(s);
    if (v.param < 0 || !v.value) throw std::invalid_argument("bad setting " + s);
    // Automation leaves HQ and the graph range alone: those are set here.
    host.module().slots[slot].live.Set(v.param, *v.value);
    host.module().slots[slot].stored.Set(v.param, *v.value);
  }
  host.Command(commandApplyAll, slot, 0);
  host.Start(slot, transport);
  host.record().notifyChanges = 0;
  host.record().cmdIndex = 0;
  host.Command(commandOpenEditor, slot, 0);
  // Cleared last, so a test sees only the codes its own script causes.
  host.codes.clear();
}

void ScriptedModuleEditor::SetShownWord(int p, int32_t value) {
  host.Set(slot, 0, p, value);
  // The redraw command takes its word and value from the record, so both go in first.
  host.record().cmdIndex = p;
  host.record().cmdValue = value;
  host.Command(commandRedrawWord, slot, 0);
}

}  // namespace kv::test
