/*
 * Makes and gives back the shared drawing resources and the preset work block; a failed allocation
 * is only recorded in workBlockFailed, and creation carries on.
 */
#include "instance/EditorSupplies.h"

#include "settings/PresetFile.h"

namespace kv {

void EditorSupplies::Create(platform::Platform& platform) {
  resources.Create(platform);
  workBlock = platform.AllocateGlobalBlock(kPresetWorkBytes);
  workBlockFailed = workBlock == nullptr;
  resources.LoadCursor(platform);
}

void EditorSupplies::Delete(platform::Platform& platform) {
  resources.DeleteBitmaps(platform);
  platform.FreeGlobalBlock(workBlock);
  workBlock = nullptr;
  resources.DeleteObjects(platform);
}

}  // namespace kv
