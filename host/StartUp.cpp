// Start-up builds the drawing objects every slot's editor shares, then the
// editor's own (its classes, drag thread and lock); shutdown undoes it in an
// order that stops the drag thread before the lock and objects go away.
#include <cstring>
#include <ctime>

#include "host/Module.h"
#include "host/ModuleFolder.h"
#include "settings/PresetFile.h"

namespace kv {

namespace {
constexpr char kMessageName[] = "SawFxExecuteFunction";

}  // namespace

void Module::StartUp() {
  resources.Create(platform);
  registeredMessage = platform.RegisterMessage(kMessageName);
  workBlock = platform.AllocateGlobalBlock(kPresetWorkBytes);
  workBlockFailed = workBlock == nullptr;
  platform.ModuleFileName(moduleFolder, sizeof moduleFolder);
  CutToFolder(moduleFolder);
  std::strcpy(dataFolder, moduleFolder);
  std::strncat(dataFolder, "kveq\\", sizeof dataFolder - std::strlen(dataFolder) - 1);
  resources.LoadCursor(platform);
  editorInstance.StartUp(workBlock);
  dither.Seed(static_cast<uint32_t>(std::time(nullptr)));
}

void Module::Shutdown() {
  editorInstance.Shutdown();
  resources.DeleteBitmaps(platform);
  platform.FreeGlobalBlock(workBlock);
  workBlock = nullptr;
  resources.DeleteObjects(platform);
}

}  // namespace kv
