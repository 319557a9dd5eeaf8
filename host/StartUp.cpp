// Start-up finds the module's folders and builds the drawing objects every
// slot's editor shares, then the editor's own (its classes, drag thread and
// lock); shutdown undoes it in an order that stops the drag thread before
// the lock and objects go away.
#include <ctime>

#include "host/Module.h"
#include "instance/ModuleFolder.h"

namespace kv {

namespace {
constexpr char kMessageName[] = "SawFxExecuteFunction";

}  // namespace

void Module::StartUp() {
  registeredMessage = platform.RegisterMessage(kMessageName);
  FindModuleFolders(platform, moduleFolder, dataFolder);
  supplies.Create(platform);
  editorInstance.StartUp(supplies.workBlock);
  dither.Seed(static_cast<uint32_t>(std::time(nullptr)));
}

void Module::Shutdown() {
  editorInstance.Shutdown();
  supplies.Delete(platform);
}

}  // namespace kv
