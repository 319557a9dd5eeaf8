/*
 * Carries pointer, button, wheel and modifier key events from an X window to the soft desktop's
 * input queue, and the desktop's cursor shape, visibility, position and confinement back to X.
 * Start opens a connection of its own and a thread on it; Run takes the waiting events, then
 * mirrors the cursor, and sleeps until something arrives or a short time has passed. Stop wakes
 * and joins that thread before it frees the cursors and closes the connection both use. The last
 * known positions on either side tell the user's moves from the editor's.
 */
#include "x11editor/X11Input.h"

#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <vector>

namespace kv {

using platform::SoftPlatform;

namespace {
constexpr long kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
constexpr int kWheelNotch = 120;
constexpr int kPollMs = 10;
}  // namespace

bool X11Input::Start(Window window, platform::WindowHandle editor) {
  editor_.store(editor, std::memory_order_relaxed);
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return false;
  window_ = window;
  // Event masks belong to one connection, so this leaves other selections on the window alone. X
  // lets one client at a time select button presses on a window, so no other connection may ask
  // for them here.
  XSelectInput(display_, window_, kPointerEvents | KeyPressMask | KeyReleaseMask);
  XSetWindowAttributes none{};
  // X confines a pointer to a window, not to a rectangle, so this invisible child stands in for
  // one. It stays unmapped until the editor confines the cursor.
  confineWindow_ = XCreateWindow(display_, window_, 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &none);
  // A cursor whose mask is all zeros draws no pixel: 32 rows of 32 bits, 4 bytes each.
  static char zeros[4 * 32] = {};
  const Pixmap empty = XCreateBitmapFromData(display_, window_, zeros, 32, 32);
  XColor black{};
  blank_ = XCreatePixmapCursor(display_, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display_, empty);
  XSync(display_, False);
  if (pipe(wakePipe_) != 0) return false;
  // Starts last, since from here the thread uses the connection until Stop joins it.
  thread_ = std::thread(&X11Input::Run, this);
  return true;
}

void X11Input::Stop() {
  if (thread_.joinable()) {
    const char stop = 1;
    if (write(wakePipe_[1], &stop, 1) != 1) {
      // A pipe that cannot take one byte is gone; the thread sees it closed.
    }
    thread_.join();
  }
  for (int& end : wakePipe_) {
    if (end >= 0) close(end);
    end = -1;
  }
  if (display_ == nullptr) return;
  if (confined_) XUngrabPointer(display_, CurrentTime);
  for (Cursor& c : cachedCursors_)
    if (c != 0) XFreeCursor(display_, c);
  if (blank_ != 0) XFreeCursor(display_, blank_);
  if (confineWindow_ != 0) XDestroyWindow(display_, confineWindow_);
  XCloseDisplay(display_);
  display_ = nullptr;
}

void X11Input::Run() {
  pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
  for (;;) {
    // Xlib may already hold events it has read from the socket, which poll cannot see, so the
    // queue is emptied before sleeping.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      Take(event);
    }
    MirrorCursor();
    // Also wakes every few milliseconds, to follow what the editor does to the cursor.
    if (poll(fds, 2, kPollMs) > 0 && fds[1].revents != 0) return;
  }
}

void X11Input::Queue(const SoftPlatform::Input& input) { desktop_.QueueInput(input); }

void X11Input::Key(int virtualKey, bool down) {
  SoftPlatform::Input key;
  key.kind = down ? SoftPlatform::InputKind::KeyDown : SoftPlatform::InputKind::KeyUp;
  key.key = virtualKey;
  Queue(key);
}

void X11Input::Modifiers(unsigned int state) {
  const bool shift = (state & ShiftMask) != 0, control = (state & ControlMask) != 0;
  if (shift != shift_) Key(platform::kVirtualKeyShift, shift);
  if (control != control_) Key(platform::kVirtualKeyControl, control);
  shift_ = shift;
  control_ = control;
}

void X11Input::MoveTo(int x, int y) {
  // A warp by MirrorCursor comes back as a motion event at the place it stored in pointer_, and is
  // dropped here instead of reaching the editor as a move.
  if (x == pointer_.x && y == pointer_.y) return;
  pointer_ = {x, y};
  SoftPlatform::Input move;
  move.kind = SoftPlatform::InputKind::Move;
  move.point = {x, y};
  move.relativeTo = editor_.load(std::memory_order_relaxed);
  Queue(move);
  // Read back so that MirrorCursor does not take the user's move for one by the editor.
  cursor_ = desktop_.CursorPosition();
}

void X11Input::Take(const XEvent& event) {
  switch (event.type) {
    case MotionNotify:
      Modifiers(event.xmotion.state);
      MoveTo(event.xmotion.x, event.xmotion.y);
      return;
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& b = event.xbutton;
      const bool down = event.type == ButtonPress;
      // Modifiers and position are queued first, because the button or wheel input below carries
      // neither.
      Modifiers(b.state);
      MoveTo(b.x, b.y);
      SoftPlatform::Input input;
      if (b.button == Button1 || b.button == Button3) {
        input.kind = down ? SoftPlatform::InputKind::ButtonDown : SoftPlatform::InputKind::ButtonUp;
        input.button = b.button == Button1 ? SoftPlatform::kLeftButton : SoftPlatform::kRightButton;
      } else if (down && (b.button == Button4 || b.button == Button5)) {
        input.kind = SoftPlatform::InputKind::Wheel;
        input.delta = b.button == Button4 ? kWheelNotch : -kWheelNotch;  // button 4 turns away from the user
      } else {
        return;
      }
      Queue(input);
      return;
    }
    case KeyPress:
    case KeyRelease: {
      XKeyEvent key = event.xkey;
      const KeySym sym = XLookupKeysym(&key, 0);
      const bool down = event.type == KeyPress;
      if (sym == XK_Shift_L || sym == XK_Shift_R) {
        // The state in an event dates from before it, so a Shift press itself still reads as
        // unshifted. Setting shift_ here keeps the next event's state from sending the key a
        // second time.
        shift_ = down;
        Key(platform::kVirtualKeyShift, down);
      } else if (sym == XK_Control_L || sym == XK_Control_R) {
        control_ = down;
        Key(platform::kVirtualKeyControl, down);
      }
      return;
    }
    default:
      return;
  }
}

// An X cursor from the desktop's cursor image: AND 0 pixels show, white
// where XOR is 1; pixels the window system would invert show black.
Cursor X11Input::CursorFor(platform::CursorHandle cursor) {
  for (int i = 0; i < kCursorCache; ++i)
    if (cachedHandles_[i] == cursor && cachedCursors_[i] != 0) return cachedCursors_[i];
  platform::SoftCursorImage image;
  if (!desktop_.DescribeCursor(cursor, image) || image.width <= 0 || image.height <= 0) return None;
  // X bitmap rows fill whole bytes, lowest bit leftmost: a width of 12 takes (12 + 7) / 8 = 2
  // bytes, and x = 9 is bit 1 of the second.
  const int rowBytes = (image.width + 7) / 8;
  std::vector<char> source(static_cast<size_t>(rowBytes) * image.height), mask(source.size());
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const size_t i = static_cast<size_t>(y) * image.width + x;
      const bool andBit = image.andMask[i] != 0, xorBit = image.xorMask[i] != 0;
      const char bit = static_cast<char>(1 << (x % 8));
      if (!andBit || xorBit) mask[y * rowBytes + x / 8] |= bit;
      if (!andBit && xorBit) source[y * rowBytes + x / 8] |= bit;
    }
  const Pixmap s = XCreateBitmapFromData(display_, window_, source.data(), image.width, image.height);
  const Pixmap m = XCreateBitmapFromData(display_, window_, mask.data(), image.width, image.height);
  XColor white{}, black{};
  white.red = white.green = white.blue = 0xFFFF;
  white.flags = black.flags = DoRed | DoGreen | DoBlue;
  const Cursor made = XCreatePixmapCursor(display_, s, m, &white, &black, image.hotSpot.x, image.hotSpot.y);
  XFreePixmap(display_, s);
  XFreePixmap(display_, m);
  for (int i = 0; i < kCursorCache; ++i)
    if (cachedCursors_[i] == 0) {
      cachedHandles_[i] = cursor;
      cachedCursors_[i] = made;
      return made;
    }
  return made;  // more cursors than the cache holds: this one is not freed until the display closes
}

void X11Input::MirrorCursor() {
  const platform::WindowHandle editor = editor_.load(std::memory_order_relaxed);
  if (editor == 0) return;
  const platform::CursorHandle shape = desktop_.CurrentCursor();
  const bool hidden = desktop_.CursorDisplayCount() < 0;
  if (shape != shape_ || hidden != hidden_) {
    shape_ = shape;
    hidden_ = hidden;
    const Cursor x = hidden ? blank_ : CursorFor(shape);
    if (x == None) XUndefineCursor(display_, window_);
    else XDefineCursor(display_, window_, x);
    // During a grab X shows the grab's cursor, not the window's, so both must change.
    if (confined_) XChangeActivePointerGrab(display_, kPointerEvents, x, CurrentTime);
  }
  const platform::Point at = desktop_.CursorPosition();
  if (cursor_.x >= 0 && (at.x != cursor_.x || at.y != cursor_.y)) {
    // The editor placed the cursor: the pointer follows.
    const platform::Point client = desktop_.ScreenToClient(editor, at);
    XWarpPointer(display_, None, window_, 0, 0, 0, 0, client.x, client.y);
    pointer_ = client;
  }
  cursor_ = at;
  platform::Rect r;
  const bool confined = desktop_.CursorConfinement(r);
  const bool same = confined == confined_ && (!confined || (r.left == confinement_.left && r.top == confinement_.top &&
                                                            r.right == confinement_.right && r.bottom == confinement_.bottom));
  if (!same) {
    if (confined) {
      const platform::Point corner = desktop_.ScreenToClient(editor, {r.left, r.top});
      // X refuses a window of width or height 0, so an empty rectangle becomes one pixel, which
      // holds the pointer still.
      XMoveResizeWindow(display_, confineWindow_, corner.x, corner.y, r.right > r.left ? r.right - r.left : 1,
                        r.bottom > r.top ? r.bottom - r.top : 1);
      // Mapped before the grab, which fails while the confining window is not viewable.
      XMapWindow(display_, confineWindow_);
      XGrabPointer(display_, window_, False, kPointerEvents, GrabModeAsync, GrabModeAsync, confineWindow_,
                   hidden_ ? blank_ : CursorFor(shape_), CurrentTime);
    } else {
      XUngrabPointer(display_, CurrentTime);
      XUnmapWindow(display_, confineWindow_);
    }
    confined_ = confined;
    confinement_ = r;
  }
  // Run goes to sleep in poll next, which does not send the requests Xlib still buffers.
  XFlush(display_);
}

}  // namespace kv
