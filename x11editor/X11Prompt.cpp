#include "x11editor/X11Prompt.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace kv {

namespace {
constexpr long kPromptEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
constexpr int kGrabTries = 200;
constexpr auto kGrabRetry = std::chrono::milliseconds(10);
}  // namespace

X11Prompt::~X11Prompt() {
  if (input_ == nullptr) return;
  if (grabbed_) {
    XUngrabPointer(input_, CurrentTime);
    XUngrabKeyboard(input_, CurrentTime);
  }
  XCloseDisplay(input_);
}

bool X11Prompt::Open(int rootX, int rootY, const platform::SoftBitmap& picture, bool popup, const char* title) {
  input_ = XOpenDisplay(nullptr);
  if (input_ == nullptr) return false;
  // As on the soft desktop, a prompt that would leave the screen moves back onto it.
  const int screen = DefaultScreen(input_);
  rootX = std::max(0, std::min(rootX, DisplayWidth(input_, screen) - picture.width));
  rootY = std::max(0, std::min(rootY, DisplayHeight(input_, screen) - picture.height));
  const bool opened = popup ? view_.OpenPopup(rootX, rootY, picture.width, picture.height)
                            : view_.Open(0, title, picture.width, picture.height);
  if (!opened) return false;
  XSelectInput(input_, view_.Handle(), kPromptEvents | KeyPressMask);
  if (!popup) XMoveWindow(input_, view_.Handle(), rootX, rootY);
  // The selection reaches the server before the window shows, and the grab
  // follows its showing at once, before the picture: a click the moment the
  // prompt appears is the prompt's, on it or outside it.
  XSync(input_, False);
  view_.Show(true);
  XSync(input_, False);
  Grab();
  Show(picture);
  return true;
}

// The press that opened the prompt holds X's own grab for the editor's
// window until its button comes up: the grab is tried again until then.
void X11Prompt::Grab() {
  for (int i = 0; i < kGrabTries && !grabbed_; ++i) {
    grabbed_ = XGrabPointer(input_, view_.Handle(), False, kPromptEvents, GrabModeAsync, GrabModeAsync, None, None,
                            CurrentTime) == GrabSuccess;
    if (!grabbed_) std::this_thread::sleep_for(kGrabRetry);
  }
  XGrabKeyboard(input_, view_.Handle(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
}

void X11Prompt::Show(const platform::SoftBitmap& picture) {
  picture_ = picture;
  view_.Present(picture_);
}

void X11Prompt::Wait(const std::function<bool(const XEvent&)>& take) {
  pollfd fds[2] = {{ConnectionNumber(input_), POLLIN, 0}, {view_.EventDescriptor(), POLLIN, 0}};
  for (;;) {
    if (view_.HandleEvents()) return;  // the window manager's close
    view_.Present(picture_);           // again after an exposure
    while (XPending(input_) > 0) {
      XEvent event;
      XNextEvent(input_, &event);
      if (!XFilterEvent(&event, None) && take(event)) return;
    }
    // A signal the host handles is no answer.
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
  }
}

}  // namespace kv
