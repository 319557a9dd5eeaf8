// Preset files chosen in the editor: loaded over the assignment shown, or
// written from what it shows.
#include <cstdio>
#include <span>

#include "host/AssignmentSettings.h"
#include "host/Module.h"
#include "settings/PresetFile.h"

namespace kv {

bool Module::LoadPresetFile(int slot, const char* path, char* problem, std::size_t size) {
  if (workBlock == nullptr) {
    std::snprintf(problem, size, "No memory was left at start-up to read presets with.");
    return false;
  }
  const std::span<uint8_t> work(static_cast<uint8_t*>(workBlock), kPresetWorkBytes);
  PresetStatus status;
  size_t length = 0;
  if (!ReadWholeFile(path, work, length, status)) {
    std::snprintf(problem, size, "Cannot read the preset %s: %s.", path, status.message);
    return false;
  }
  Assignment& a = slots[slot];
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

bool Module::SavePresetFile(int slot, const char* path, char* problem, std::size_t size) {
  PresetStatus status;
  if (SavePreset(path, ShownRecord(slots[slot]), status)) return true;
  std::snprintf(problem, size, "Cannot save the preset %s: %s.", path, status.message);
  return false;
}

}  // namespace kv
