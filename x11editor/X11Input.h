// The UI's input: X11 pointer, wheel and modifier events into the soft
// desktop's input stream, and the desktop's cursor back onto the X pointer.
//
// A thread of its own with a connection of its own reads the events, so
// that input keeps arriving while the UI thread waits in the editor (the
// 200 ms wait for a click's release) and the editor's drag thread runs as in
// the DLL, on the wall clock. Positions go in as client coordinates of the
// editor window; buttons 4 and 5 are the wheel; Shift and Ctrl follow the
// events' modifier state. The other way, the same thread mirrors what the
// editor did to the cursor: a move becomes a pointer warp, a confinement a
// pointer grab confined to a window over the rectangle, and the cursor's
// shape (the drag cursor, or none while hidden) an X cursor.
#pragma once

#include <atomic>
#include <thread>

#include "platform/soft/SoftPlatform.h"

#include <X11/Xlib.h>

namespace kv {

class X11Input {
 public:
  explicit X11Input(platform::SoftPlatform& desktop) : desktop_(desktop) {}
  ~X11Input() { Stop(); }
  X11Input(const X11Input&) = delete;
  X11Input& operator=(const X11Input&) = delete;

  // false when the display could not be opened or the thread not started.
  bool Start(Window window, platform::WindowHandle editor);
  void Stop();
  // The editor window after it was opened again.
  void SetEditor(platform::WindowHandle editor) { editor_.store(editor, std::memory_order_relaxed); }

 private:
  void Run();
  void Take(const XEvent& event);
  void Modifiers(unsigned int state);
  void Key(int virtualKey, bool down);
  void MoveTo(int x, int y);
  void Queue(const platform::SoftPlatform::Input& input);
  void MirrorCursor();
  Cursor CursorFor(platform::CursorHandle cursor);

  platform::SoftPlatform& desktop_;
  std::atomic<platform::WindowHandle> editor_{0};  // set by Start's caller, read by the input thread
  Display* display_ = nullptr;
  Window window_ = 0;
  Window confineWindow_ = 0;
  int wakePipe_[2] = {-1, -1};
  std::thread thread_;

  // Input thread only.
  bool shift_ = false, control_ = false;
  platform::Point cursor_{-1, -1};  // the desktop's cursor after the last input, on its screen
  platform::Point pointer_{-1, -1};  // the X pointer in the window at the last event
  bool confined_ = false;
  platform::Rect confinement_;
  platform::CursorHandle shape_ = 0;
  bool hidden_ = false;
  // X cursors made for the desktop's cursors; the blank one for a hidden cursor.
  static constexpr int kCursorCache = 4;
  platform::CursorHandle cachedHandles_[kCursorCache] = {};
  Cursor cachedCursors_[kCursorCache] = {};
  Cursor blank_ = 0;
};

}  // namespace kv
