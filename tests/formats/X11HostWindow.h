// A host's X11 window for the test hosts' editor checks: the parent the
// plug-in's editor embeds in, the windows it holds, their pixels as the
// server has them, and pointer input sent to a window as the X server would
// deliver it (press, move with the button held, release).
#pragma once

#include <cstdint>
#include <vector>

namespace kv::test {

class X11HostWindow {
 public:
  X11HostWindow(int width, int height);
  ~X11HostWindow();
  X11HostWindow(const X11HostWindow&) = delete;
  X11HostWindow& operator=(const X11HostWindow&) = delete;

  // False without a display (run under xvfb-run).
  bool Ready() const { return window_ != 0; }
  unsigned long Window() const { return window_; }
  std::vector<unsigned long> Children() const;
  // The window's pixels, 0xRRGGBB row by row; empty when it cannot be read.
  std::vector<uint32_t> Pixels(unsigned long window, int width, int height) const;

  void Press(unsigned long window, int x, int y);
  void Move(unsigned long window, int x, int y);
  void Release(unsigned long window, int x, int y);

 private:
  void SendPointer(unsigned long window, int type, int x, int y);

  void* display_ = nullptr;  // Display*: Xlib's macros stay out of the hosts
  unsigned long window_ = 0;
  bool held_ = false;
};

}  // namespace kv::test
