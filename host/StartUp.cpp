// Start-up builds every window-system object the editor, the graph and the
// meters draw with, the drag thread and the drawing lock; shutdown undoes it
// in an order that stops the thread before the lock and objects go away.
#include <cstring>
#include <ctime>

#include "editor/About.h"
#include "editor/Editing.h"
#include "host/Module.h"
#include "host/ModuleFolder.h"
#include "settings/PresetFile.h"

namespace kv {

namespace {
constexpr char kMessageName[] = "SawFxExecuteFunction";

}  // namespace

void Module::StartUp() {
  editor.screen = platform.ScreenSize();
  RegisterAboutClass(platform);
  editor.RegisterClass();
  editor.window = 0;
  editor.context = 0;
  editorPlacement = {};
  trackLink = 1;
  resources.Create(platform);
  registeredMessage = platform.RegisterMessage(kMessageName);
  workBlock = platform.AllocateGlobalBlock(kPresetWorkBytes);
  workBlockFailed = workBlock == nullptr;
  platform.ModuleFileName(moduleFolder, sizeof moduleFolder);
  CutToFolder(moduleFolder);
  std::strcpy(dataFolder, moduleFolder);
  std::strncat(dataFolder, "kveq\\", sizeof dataFolder - std::strlen(dataFolder) - 1);
  resources.LoadCursor(platform);
  editor.edit.stop = 0;
  dragThread = platform.CreateWorkerThread(&Module::DragThreadProcedure, this);
  editor.lock = platform.CreateLock();
  dither.Seed(static_cast<uint32_t>(std::time(nullptr)));
}

void Module::Shutdown() {
  // Closing ends any drag, so the thread has nothing left to do.
  if (EditorExists()) CloseEditor();
  if (dragThread != 0) {
    editor.edit.stop = 1;
    platform.ResumeWorkerThread(dragThread);
    // The thread may be in a send to the host's window, owned by this thread.
    platform.WaitForWorkerEnd(dragThread);
    platform.CloseThread(dragThread);
    dragThread = 0;
  }
  platform.DeleteLock(editor.lock);
  editor.lock = 0;
  resources.DeleteBitmaps(platform);
  platform.FreeGlobalBlock(workBlock);
  workBlock = nullptr;
  resources.DeleteObjects(platform);
}

uint32_t Module::DragThreadProcedure(void* argument) { return RunDragThread(static_cast<Module*>(argument)->editor); }

}  // namespace kv
