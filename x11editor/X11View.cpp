/*
 * Keeps a window and a client-side image on a connection of its own and copies RGB bitmaps into
 * that window. Present compares a new bitmap with the one last sent, converts the rectangle that
 * differs into the image's 32-bit pixels and sends it. HandleEvents notes exposures in a flag that
 * makes the next Present send the whole picture, so an event loop calls it before Present.
 */
#include "x11editor/X11View.h"

#include <X11/Xutil.h>

#include <cstring>

namespace kv {

// Open can fail midway, so each resource is tested; the connection closes last because the other
// releases need it.
X11View::~X11View() {
  if (display_ == nullptr) return;
  if (image_ != nullptr) {
    image_->data = nullptr;  // the bits are ours
    XDestroyImage(image_);
  }
  if (gc_ != nullptr) XFreeGC(display_, gc_);
  if (window_ != 0) XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

bool X11View::Open(Window parent, const char* title, int width, int height) {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return false;
  width_ = width;
  height_ = height;
  const int screen = DefaultScreen(display_);
  const Window under = parent != 0 ? parent : RootWindow(display_, screen);
  window_ = XCreateSimpleWindow(display_, under, 0, 0, width, height, 0, BlackPixel(display_, screen),
                                BlackPixel(display_, screen));
  if (window_ == 0) return false;
  XSelectInput(display_, window_, ExposureMask | StructureNotifyMask);
  if (parent == 0) {
    XStoreName(display_, window_, title);
    XSizeHints* hints = XAllocSizeHints();
    if (hints != nullptr) {
      // The pixel buffers are sized once, in Open, so equal limits ask the window manager to keep
      // the window at that size.
      hints->flags = PMinSize | PMaxSize;
      hints->min_width = hints->max_width = width;
      hints->min_height = hints->max_height = height;
      XSetWMNormalHints(display_, window_, hints);
      XFree(hints);
    }
    // With this protocol set, a close arrives as a client message instead of the window manager
    // cutting the connection.
    deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display_, window_, &deleteWindow_, 1);
  }
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  Visual* visual = DefaultVisual(display_, screen);
  imageBits_.assign(static_cast<size_t>(width) * height, 0);
  // The image points into imageBits_, which must not be reallocated while the image exists.
  image_ = XCreateImage(display_, visual, DefaultDepth(display_, screen), ZPixmap, 0,
                        reinterpret_cast<char*>(imageBits_.data()), width, height, 32, width * 4);
  // Convert writes one 32-bit word per pixel, so any other pixel size is refused.
  if (image_ == nullptr || image_->bits_per_pixel != 32) return false;
  shown_ = platform::SoftBitmap(width, height);
  XSync(display_, False);
  return true;
}

bool X11View::OpenPopup(int rootX, int rootY, int width, int height) {
  if (!Open(0, "", width, height)) return false;
  XSetWindowAttributes popup{};
  popup.override_redirect = True;
  // Must come before the window is mapped, as the window manager looks at this flag when a window
  // asks to be shown.
  XChangeWindowAttributes(display_, window_, CWOverrideRedirect, &popup);
  XMoveWindow(display_, window_, rootX, rootY);
  return true;
}

void X11View::Show(bool show) {
  if (display_ == nullptr || window_ == 0) return;
  if (show) XMapRaised(display_, window_);
  else XUnmapWindow(display_, window_);
  XFlush(display_);
}

bool X11View::HandleEvents() {
  bool close = false;
  while (display_ != nullptr && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == Expose) exposed_ = true;
    if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_) close = true;
  }
  return close;
}

// Pixels as the visual takes them: each colour where its mask lies.
void X11View::Convert(const platform::SoftBitmap& pixels, int left, int top, int right, int bottom) {
  // Counts the zero bits below the mask: 0xFF0000 gives 16. The test for 0 keeps an empty mask
  // from looping forever.
  auto shift = [](unsigned long mask) {
    int s = 0;
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      ++s;
    }
    return s;
  };
  const int r = shift(image_->red_mask), g = shift(image_->green_mask), b = shift(image_->blue_mask);
  for (int y = top; y < bottom; ++y) {
    const uint8_t* from = &pixels.rgb[(static_cast<size_t>(y) * pixels.width + left) * 3];
    uint32_t* to = &imageBits_[static_cast<size_t>(y) * width_ + left];
    for (int x = left; x < right; ++x, from += 3)
      *to++ = static_cast<uint32_t>(from[0]) << r | static_cast<uint32_t>(from[1]) << g |
              static_cast<uint32_t>(from[2]) << b;
  }
}

void X11View::Present(const platform::SoftBitmap& pixels) {
  // The comparisons below use the same offsets in both bitmaps, so a picture of another size is
  // not drawn.
  if (image_ == nullptr || pixels.width != width_ || pixels.height != height_) return;
  const size_t rowBytes = static_cast<size_t>(width_) * 3;
  int top = 0, bottom = height_, left = 0, right = width_;
  if (!exposed_) {
    // The band of rows that changed, then the columns within it.
    auto rowSame = [&](int y) {
      return std::memcmp(&pixels.rgb[y * rowBytes], &shown_.rgb[y * rowBytes], rowBytes) == 0;
    };
    while (top < height_ && rowSame(top)) ++top;
    // Past this point row top is known to differ, so the scan up from the bottom stops there at
    // the latest and needs no bound.
    if (top == height_) return;
    while (rowSame(bottom - 1)) --bottom;
    // The band holds at least one differing pixel, which also ends both column scans. A change at
    // x 5, y 3 alone gives left 5, right 6, top 3, bottom 4.
    auto columnSame = [&](int x) {
      for (int y = top; y < bottom; ++y)
        if (std::memcmp(&pixels.rgb[y * rowBytes + x * 3], &shown_.rgb[y * rowBytes + x * 3], 3) != 0) return false;
      return true;
    };
    while (columnSame(left)) ++left;
    while (columnSame(right - 1)) --right;
  }
  exposed_ = false;
  Convert(pixels, left, top, right, bottom);
  // Outside the rectangle both bitmaps already agree, or the rectangle is the whole picture, so
  // shown_ now equals pixels.
  for (int y = top; y < bottom; ++y)
    std::memcpy(&shown_.rgb[y * rowBytes + left * 3], &pixels.rgb[y * rowBytes + left * 3],
                static_cast<size_t>(right - left) * 3);
  XPutImage(display_, window_, gc_, image_, left, top, left, top, right - left, bottom - top);
  XFlush(display_);
}

}  // namespace kv
