// The module's editor on kvhost's soft desktop: the desktop is the window
// system library that kvhost and the module share.
#pragma once

#include <string>

#include "platform/soft/SoftPlatform.h"
#include "tools/kvhost/Session.h"

namespace kvhost {

kv::platform::SoftPlatform& Desktop();

// The module's editor window on the desktop, or 0.
kv::platform::WindowHandle EditorWindow();

// commandOpenEditor for the session's assignment; a Failure when no window opened.
void OpenEditor(Session& session);

// The editor window's pixels as PNG, through a temporary file.
void WriteEditorPng(const std::string& path);
// What the screen shows of the editor: with its open menu or About box.
void WriteScreenPng(const std::string& path);

}  // namespace kvhost
