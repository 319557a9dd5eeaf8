// The UI's X11 window and its painting, on the UI thread's own connection.
//
// The window is a child of the host's parent window, or, for hosts without
// a toolkit, a top-level window of its own with a title and a fixed size.
// The soft desktop's framebuffer is shown with XPutImage, only the rows and
// columns that changed since the last call, and whole after an exposure.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/soft/SoftBitmap.h"

#include <X11/Xlib.h>

namespace kv {

class X11View {
 public:
  X11View() = default;
  ~X11View();
  X11View(const X11View&) = delete;
  X11View& operator=(const X11View&) = delete;

  // parent 0: a top-level window titled `title`. false when the display or
  // the window could not be had.
  bool Open(Window parent, const char* title, int width, int height);
  // A window the window manager leaves alone (a menu), at a place on the screen.
  bool OpenPopup(int rootX, int rootY, int width, int height);
  Window Handle() const { return window_; }
  // The connection's descriptor, to wait for the window's events.
  int EventDescriptor() const { return display_ != nullptr ? ConnectionNumber(display_) : -1; }
  void Show(bool show);
  // Handles the window's own events; true when the window manager asked the
  // top-level window to close.
  bool HandleEvents();
  void Present(const platform::SoftBitmap& pixels);
  // The whole picture again, as after an exposure: for a window left
  // uncovered while the UI thread waits in a prompt and reads no events.
  void PresentWhole(const platform::SoftBitmap& pixels) {
    exposed_ = true;
    Present(pixels);
  }

 private:
  void Convert(const platform::SoftBitmap& pixels, int left, int top, int right, int bottom);

  Display* display_ = nullptr;
  Window window_ = 0;
  GC gc_ = nullptr;
  XImage* image_ = nullptr;
  std::vector<uint32_t> imageBits_;
  Atom deleteWindow_ = 0;
  int width_ = 0, height_ = 0;
  bool exposed_ = true;
  platform::SoftBitmap shown_;  // what the window shows now
};

}  // namespace kv
