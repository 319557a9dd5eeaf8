// Start-up builds the editor's window classes, the drag thread and the
// drawing lock; shutdown stops the thread before the lock goes away.
#include "instance/EditorInstance.h"

#include "editor/About.h"
#include "editor/Editing.h"
#include "settings/PresetFile.h"

namespace kv {

EditorInstance::EditorInstance(platform::Platform& platform, DrawingResources& resources,
                               std::span<Assignment> assignments, std::span<BandResponse> responses,
                               ApplyEnvironment& environment, EditorHost& host)
    : editor(platform, resources, *this, host),
      platform_(platform),
      resources_(resources),
      assignments_(assignments),
      responses_(responses),
      environment_(environment) {}

void EditorInstance::StartUp(void* presetWork) {
  editor.screen = platform_.ScreenSize();
  RegisterAboutClass(platform_);
  editor.RegisterClass();
  editor.window = 0;
  editor.context = 0;
  editor.editorPlacement = {};
  editor.trackLink = 1;
  presetWork_ = presetWork != nullptr ? std::span<uint8_t>(static_cast<uint8_t*>(presetWork), kPresetWorkBytes)
                                      : std::span<uint8_t>();
  editor.edit.stop = 0;
  editor.dragThread = platform_.CreateWorkerThread(&EditorInstance::DragThreadProcedure, this);
  editor.lock = platform_.CreateLock();
}

void EditorInstance::Shutdown() {
  // Closing ends any drag, so the thread has nothing left to do.
  if (editor.Exists()) editor.CloseEditor();
  if (editor.dragThread != 0) {
    editor.edit.stop = 1;
    platform_.ResumeWorkerThread(editor.dragThread);
    // The thread may be in a send to the host's window, owned by this thread.
    platform_.WaitForWorkerEnd(editor.dragThread);
    platform_.CloseThread(editor.dragThread);
    editor.dragThread = 0;
  }
  platform_.DeleteLock(editor.lock);
  editor.lock = 0;
  presetWork_ = {};
}

uint32_t EditorInstance::DragThreadProcedure(void* instance) {
  return RunDragThread(static_cast<EditorInstance*>(instance)->editor);
}

}  // namespace kv
