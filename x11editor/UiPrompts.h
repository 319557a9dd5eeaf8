// The UI's answers to the editor's prompts, from its user, live: menus and
// boxes (warnings, the About box) as X windows at their places over the
// editor's X window, file dialogs through zenity or kdialog (else a file
// list of our own), documents through xdg-open.
#pragma once

#include <atomic>

#include "platform/soft/SoftPlatform.h"
#include "x11editor/X11View.h"

#include <X11/Xlib.h>

namespace kv {

class UiPrompts : public platform::SoftPlatform::Answerer {
 public:
  explicit UiPrompts(platform::SoftPlatform& desktop) : desktop_(desktop) {}
  // The X window that shows the editor's soft window, before the first prompt.
  void SetView(X11View& view) { view_ = &view; }
  // The editor's soft window, again after it was opened again.
  void SetEditor(platform::WindowHandle editor) { editorWindow_.store(editor, std::memory_order_relaxed); }

  uint32_t ChooseMenuItem(const platform::SoftPlatform::ShownMenu& menu, platform::WindowHandle window) override;
  bool ChooseFile(const platform::SoftPlatform::ShownDialog& dialog, std::string& path) override;
  void ShowBox(const platform::SoftPlatform::Box& box) override;
  void OpenDocument(const std::string& path) override;
  uint32_t AwaitPress(platform::WindowHandle box) override;

 private:
  // A point of the soft screen on the X screen, through the editor's windows.
  platform::Point OnRoot(platform::Point screen);
  platform::Point EditorCentre();
  void Warn(const std::string& text);

  platform::SoftPlatform& desktop_;
  X11View* view_ = nullptr;
  // The UI thread sets it; the thread a prompt opens on reads it.
  std::atomic<platform::WindowHandle> editorWindow_{0};
};

}  // namespace kv
