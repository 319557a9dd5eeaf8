// The editor: one borderless 642 x 370 window showing one assignment at a
// time, drawn entirely from the skin bitmaps with value texts on top. Every
// control is a fixed rectangle of the layout; switched controls have a small
// bitmap copied over the skin, and restoring one copies the skin back.
//
// All drawing into the window, from any thread, holds the shared drawing
// lock; the editor never holds it while the host is sent a message.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "editor/DrawingResources.h"
#include "editor/EditState.h"
#include "editor/EditorPlacement.h"
#include "editor/Layout.h"
#include "instance/EditorHost.h"
#include "params/Assignment.h"
#include "platform/platform.h"

namespace kv {

// The instance whose assignments the editor shows and edits; what it needs
// of the host outside goes through EditorHost.
class EditorSite {
 public:
  virtual Assignment& SlotAt(int slot) = 0;
  // All the instance's slots, in slot order.
  virtual std::span<const Assignment> Slots() const = 0;
  // The graph of the assignment shown (band 1..7 changed, -1 all).
  virtual void ComputeResponse(int slot, int band) = 0;
  // Makes word p (-1: every word) of the slot's live block take effect.
  virtual void Apply(int slot, int p) = 0;
  // Repaints the meter area from the skin, clearing bars and clip marks.
  virtual void RefreshMeterArea(int slot) = 0;
  // A preset file over the slot's settings, every word applied; false with
  // the text of a box saying why, and nothing changed.
  virtual bool LoadPresetFile(int slot, const char* path, char* problem, std::size_t size) = 0;
  // The slot's settings as shown into a preset file (".kvt": text, else
  // binary); false with the text of a box saying why.
  virtual bool SavePresetFile(int slot, const char* path, char* problem, std::size_t size) = 0;

 protected:
  ~EditorSite() = default;
};

class Editor {
 public:
  Editor(platform::Platform& platform, DrawingResources& resources, EditorSite& site, EditorHost& host)
      : platform_(platform), resources_(resources), site_(site), host_(host) {}

  static constexpr const char* kClassName = "FX_PLUGIN";
  // Registers the editor's window class (one window word, own context).
  void RegisterClass();

  bool Exists() const { return window != 0; }
  bool Shows(int slot) const { return Exists() && editorSlot == slot; }
  // Opens the window for `slot` near `anchor` (0: none), or shows `slot` in
  // the open window, repainting it whole.
  void ShowEditor(int slot, platform::WindowHandle anchor);
  // Remembers the placement and destroys the window.
  void CloseEditor();

  // Drawing operations other parts call to redraw single controls.
  void DrawValueField(platform::ContextHandle dc, int p, int32_t v, bool restore);
  void DrawTrimSlider(platform::ContextHandle dc, const LayoutRect& rect, int32_t position, bool restore);
  void CopySkinRect(platform::ContextHandle dc, const LayoutRect& r, platform::BitmapHandle bitmap);
  void DrawButtonBitmap(platform::ContextHandle dc, const LayoutRect& r, platform::BitmapHandle bitmap);
  // Copies the rectangle's size from (fromX, fromY) of the bitmap.
  void DrawBitmapPart(platform::ContextHandle dc, const LayoutRect& r, platform::BitmapHandle bitmap, int fromX,
                      int fromY);
  void DrawButtonStates();
  void DrawChannelLabel();
  // The look of one mode, type or switch word with value v.
  void DrawWord(int w, int32_t v);

  void Lock() { platform_.Lock(lock); }
  void Unlock() { platform_.Unlock(lock); }

  // For the editing code: what the window runs on, what it draws with, the
  // instance it edits and the host outside.
  platform::Platform& Platform() { return platform_; }
  DrawingResources& Resources() { return resources_; }
  EditorSite& Site() { return site_; }
  EditorHost& Host() { return host_; }
  platform::BitmapHandle Skin() const { return resources_.bitmaps[kMainBit]; }
  platform::BitmapHandle Bitmap(int which) const { return which < 0 ? 0 : resources_.bitmaps[which]; }
  // Whether the last recorded mouse position lies in r.
  bool HitTest(const LayoutRect& r) const {
    const EditGesture g = edit.Load();
    return r.Contains(g.mouseX, g.mouseY);
  }
  // The cursor onto a client point of the window, recorded as the mouse position.
  void PlaceCursor(int x, int y);
  // Confines the cursor to client columns left..right-1 and rows top..bottom-1.
  void ConfineCursorToClient(int left, int top, int right, int bottom);
  // Ends whatever drag is in progress, as if the button had come up, without
  // an edit finished (the host hears only the gesture's end): the window is
  // going away.
  void AbandonGesture();

  // --- State ----------------------------------------------------------------
  // Threads: the window thread writes all of it. Atomic: the drag thread and
  // the meters on the host's position thread read them.
  std::atomic<platform::WindowHandle> window{0};
  std::atomic<platform::ContextHandle> context{0};  // the window's own, kept while it is open
  std::atomic<int32_t> editorSlot{0};               // mirrors the window's first window word
  EditorPlacement editorPlacement;                  // window thread only
  int32_t trackLink = 1;                            // window thread only
  // The shared drawing lock: made and deleted at start-up and shutdown, while
  // no other thread draws.
  platform::LockHandle lock = 0;
  platform::Size screen;                   // read once at start-up
  EditState edit;                          // the window thread and the drag thread (EditState.h)
  platform::ThreadHandle dragThread = 0;   // created and stopped by the editor instance
  platform::WindowHandle aboutWindow = 0;  // while the About box is up; window thread only
  // The held drag the host heard begin (word -1: none); window thread only.
  int32_t gestureSlot = 0, gestureWord = -1;

 private:
  static std::intptr_t WindowProcedure(void* editor, platform::WindowHandle w, uint32_t message,
                                       std::uintptr_t wp, std::intptr_t lp);
  std::intptr_t HandleMessage(platform::WindowHandle w, uint32_t message, std::uintptr_t wp, std::intptr_t lp);
  void Paint();
  // What closing does before the window goes: the gesture ended, the
  // placement remembered, the window and its context let go.
  void ForgetWindow();
  const ParamBlock& Live() { return site_.SlotAt(editorSlot).live; }

  platform::Platform& platform_;
  DrawingResources& resources_;
  EditorSite& site_;
  EditorHost& host_;
};

}  // namespace kv
