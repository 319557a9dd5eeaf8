#include "tests/editor/ScriptedEditor.h"

#include "params/ParamTable.h"

namespace kv::test {

ScriptedEditor::ScriptedEditor(const std::vector<std::string>& settings, int32_t transport,
                               int32_t notifyChanges, FakeEditorHost* editorHost)
    : host(48000, editorHost) {
  if (editorHost != nullptr) {
    editorHost->window = static_cast<platform::WindowHandle>(host.record().hostWindow);
    editorHost->font = static_cast<platform::FontHandle>(host.record().hostFont);
  }
  host.desktop().UseVirtualClock(1000);
  slot = host.Create(0);
  for (const std::string& s : settings) {
    const NamedValue v = ParseNamedValue(s);
    if (v.param < 0 || !v.value) throw std::invalid_argument("bad setting " + s);
    // Automation leaves HQ and the graph range alone: those are set here.
    host.module().slots[slot].live.Set(v.param, *v.value);
    host.module().slots[slot].stored.Set(v.param, *v.value);
  }
  host.Command(12, slot, 0);  // everything applied
  host.Start(slot, transport);
  host.record().notifyChanges = notifyChanges;
  host.record().cmdIndex = 0;
  host.Command(6, slot, 0);
  host.codes.clear();
  if (editorHost != nullptr) editorHost->Said();
}

std::string ScriptedEditor::Play(const std::string& script) {
  std::vector<platform::ScriptLine> lines;
  platform::ScriptError error;
  if (!platform::ParseInputScript(script, lines, error) ||
      !platform::PlayInputScript(host.desktop(), host.module().editor.window, lines, *this, error))
    return std::to_string(error.line) + ": " + error.reason;
  return "";
}

std::string ScriptedEditor::LiveText(const std::string& name) {
  const int p = ParamByName(name);
  return ValueToText(p, host.module().slots[slot].live.Get(p));
}

std::string ScriptedEditor::StoredText(const std::string& name) {
  const int p = ParamByName(name);
  return ValueToText(p, host.module().slots[slot].stored.Get(p));
}

bool ScriptedEditor::Perform(const std::string& verb, const std::string& argument, std::string& reason) {
  if (verb == "transport") {
    host.Start(slot, argument == "1" ? 1 : 0);
    return true;
  }
  if (verb == "snapshot") return host.desktop().WriteScreenPng(host.module().editor.window, argument.c_str());
  const NamedValue v = ParseNamedValue(argument);
  if (v.param < 0 || !v.value) {
    reason = "not a parameter setting: " + argument;
    return false;
  }
  if (verb == "set") {
    host.Set(slot, 0, v.param, *v.value);
    host.record().cmdIndex = v.param;
    host.record().cmdValue = *v.value;
    host.Command(105, slot, 0);
    return true;
  }
  const std::string name = argument.substr(0, argument.find('='));
  const std::string stored = StoredText(name);
  if (stored == ValueToText(v.param, *v.value)) return true;
  reason = name + " is " + stored;
  return false;
}

}  // namespace kv::test
