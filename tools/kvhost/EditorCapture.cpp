/*
 * Finds the module's editor on the soft desktop, opens it by a host command and writes its
 * picture. The window is looked up afresh at every use and no handle is kept, so the picture
 * writers rely on OpenEditor having succeeded before them.
 */
#include "tools/kvhost/EditorCapture.h"

#include <cstdio>
#include <cstring>

#include "tools/kvhost/Failure.h"
#include "tools/kvhost/OutputFile.h"

namespace kvhost {

kv::platform::WindowHandle EditorWindow() {
  for (kv::platform::WindowHandle w : Desktop().Windows()) {
    kv::platform::SoftPlatform::WindowState state;
    if (Desktop().DescribeWindow(w, state) && state.className == "FX_PLUGIN") return w;
  }
  return 0;
}

kv::platform::SoftPlatform& Desktop() {
  return static_cast<kv::platform::SoftPlatform&>(kv::platform::ModulePlatform());
}

void OpenEditor(Session& session) {
  // The command call carries only its code; the assignment it is meant for travels in the record,
  // so these fields must be filled in first.
  session.module.Record().cmdIndex = 0;
  session.module.Record().cmdChannel = 0;
  session.module.Record().cmdSlot = session.slot;
  session.module.Command(kv::commandOpenEditor);
  if (EditorWindow() == 0) Fail(session.module.Path() + ": the module opened no editor window");
}

void WriteEditorPng(const std::string& path) {
  WriteOutputByName(path, [](const char* name) { return Desktop().WriteWindowPng(EditorWindow(), name); });
}

void WriteScreenPng(const std::string& path) {
  WriteOutputByName(path, [](const char* name) { return Desktop().WriteScreenPng(EditorWindow(), name); });
}

}  // namespace kvhost
