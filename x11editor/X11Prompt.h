// A prompt's X window (an open menu, a box) and the modal wait for the
// user's answer.
//
// Threads: the editor shows its menus and boxes modally, on the UI thread,
// inside its handling of a press. The wait blocks in poll on a connection
// of its own, with the pointer and keyboard grabbed to the prompt's
// window: X then sends the user's input here and none to X11Input's window,
// so the input thread has nothing to read and the editor sees nothing while
// the prompt is open, as under a modal menu. The host's idle calls resume
// once the prompt is answered.
#pragma once

#include <functional>

#include "x11editor/X11View.h"

namespace kv {

class X11Prompt {
 public:
  X11Prompt() = default;
  ~X11Prompt();
  X11Prompt(const X11Prompt&) = delete;
  X11Prompt& operator=(const X11Prompt&) = delete;

  // popup: a menu, left alone by the window manager; else a titled window.
  bool Open(int rootX, int rootY, const platform::SoftBitmap& picture, bool popup, const char* title);
  void Show(const platform::SoftBitmap& picture);
  // Delivers the user's pointer and key events (positions in the prompt
  // window) until `take` returns true, or the window manager closes it.
  // Events an input method takes for itself are not delivered.
  void Wait(const std::function<bool(const XEvent&)>& take);
  // The connection the user's input comes through, and the window it is for.
  Display* Connection() const { return input_; }
  Window Handle() const { return view_.Handle(); }

 private:
  void Grab();

  X11View view_;
  platform::SoftBitmap picture_;
  Display* input_ = nullptr;
  bool grabbed_ = false;
};

}  // namespace kv
