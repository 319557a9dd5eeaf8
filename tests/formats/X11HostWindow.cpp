/*
 * Plays the host's side of an embedded editor over its own connection to the X server. The
 * constructor creates and maps the parent window; without a display, display_ stays null and later
 * calls do nothing or return empty results. Children and Pixels ask the server anew at each call,
 * while Press, Move and Release share SendPointer, with held_ telling a move whether the button is
 * down.
 */
#include "tests/formats/X11HostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kv::test {
namespace {

Display* D(void* display) { return static_cast<Display*>(display); }

}  // namespace

X11HostWindow::X11HostWindow(int width, int height) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return;
  display_ = d;
  window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, 0, 0);
  XMapWindow(d, window_);
  // Waits until the server has handled the requests, so the window exists before its id is given
  // to another connection.
  XSync(d, False);
}

X11HostWindow::~X11HostWindow() {
  if (display_ == nullptr) return;
  if (window_ != 0) XDestroyWindow(D(display_), window_);
  XCloseDisplay(D(display_));
}

std::vector<unsigned long> X11HostWindow::Children() const {
  std::vector<unsigned long> found;
  if (display_ == nullptr) return found;
  XSync(D(display_), False);
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  // Only direct children are listed. The array belongs to Xlib, so it is copied and then freed.
  if (XQueryTree(D(display_), window_, &root, &parent, &children, &count)) found.assign(children, children + count);
  if (children != nullptr) XFree(children);
  return found;
}

std::vector<uint32_t> X11HostWindow::Pixels(unsigned long window, int width, int height) const {
  std::vector<uint32_t> pixels;
  if (display_ == nullptr) return pixels;
  XSync(D(display_), False);
  // The window must be viewable and the rectangle inside it, or the server answers with a BadMatch
  // error.
  XImage* shot = XGetImage(D(display_), window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                           AllPlanes, ZPixmap);
  if (shot == nullptr) return pixels;
  pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(static_cast<uint32_t>(XGetPixel(shot, x, y) & 0xFFFFFF));
  XDestroyImage(shot);
  return pixels;
}

void X11HostWindow::Press(unsigned long window, int x, int y) {
  SendPointer(window, ButtonPress, x, y);
  held_ = true;
}

void X11HostWindow::Move(unsigned long window, int x, int y) { SendPointer(window, MotionNotify, x, y); }

void X11HostWindow::Release(unsigned long window, int x, int y) {
  SendPointer(window, ButtonRelease, x, y);
  held_ = false;
}

void X11HostWindow::SendPointer(unsigned long window, int type, int x, int y) {
  if (display_ == nullptr) return;
  XEvent e{};
  long mask = 0;
  if (type == MotionNotify) {
    e.xmotion.type = MotionNotify;
    e.xmotion.window = window;
    e.xmotion.x = x;
    e.xmotion.y = y;
    e.xmotion.state = held_ ? Button1Mask : 0;
    mask = PointerMotionMask;
  } else {
    e.xbutton.type = type;
    e.xbutton.window = window;
    e.xbutton.x = x;
    e.xbutton.y = y;
    e.xbutton.button = Button1;
    // X reports the buttons as they were just before the event: none for the press, Button1 for
    // its release.
    e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
  }
  // With propagation off, only clients that selected this mask on this very window receive the
  // event.
  XSendEvent(D(display_), window, False, mask, &e);
  // XSendEvent only queues the request; without the flush it could stay in this connection's
  // buffer.
  XFlush(D(display_));
}

}  // namespace kv::test
