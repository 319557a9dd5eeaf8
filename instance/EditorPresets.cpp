// Preset files chosen in the editor, loaded over the assignment shown or
// written from what it shows, and the A/B memories loaded.
#include <cstdio>
#include <span>

#include "instance/AssignmentSettings.h"
#include "instance/EditorInstance.h"
#include "settings/PresetFile.h"

namespace kv {

bool EditorInstance::LoadPresetFile(int slot, const char* path, char* problem, std::size_t size) {
  if (presetWork_.empty()) {
    std::snprintf(problem, size, "No memory was left at start-up to read presets with.");
    return false;
  }
  const std::span<uint8_t> work = presetWork_;
  PresetStatus status;
  size_t length = 0;
  if (!ReadWholeFile(path, work, length, status)) {
    std::snprintf(problem, size, "Cannot read the preset %s: %s.", path, status.message);
    return false;
  }
  Assignment& a = assignments_[slot];
  // A text preset names only the words it changes; the rest stay as shown.
  AssignmentRecord r = ShownRecord(a);
  int version = 0;
  if (!ParsePreset(work.first(length), r, version, status)) {
    std::snprintf(problem, size, "%s", status.message);
    return false;
  }
  // As the host's own restore of one assignment: stored, both memories and
  // the live block take the preset, and every word is applied at once.
  RestoreParameters(a, r);
  Apply(slot, -1);
  return true;
}

bool EditorInstance::SavePresetFile(int slot, const char* path, char* problem, std::size_t size) {
  PresetStatus status;
  if (SavePreset(path, ShownRecord(assignments_[slot]), status)) return true;
  std::snprintf(problem, size, "Cannot save the preset %s: %s.", path, status.message);
  return false;
}

void EditorInstance::LoadABMemory(int s, int32_t v) {
  Assignment& a = assignments_[s];
  const ParamBlock& source = v != 0 ? a.memoryB : a.memoryA;
  a.live.CopyMemoryWordsFrom(source);
  a.stored.CopyMemoryWordsFrom(source);
  Apply(s, -1);
  editor.ShowEditor(s, 0);
}

}  // namespace kv
