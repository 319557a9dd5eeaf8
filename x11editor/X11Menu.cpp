/*
 * Puts a picture of an open menu into a popup prompt and turns pointer events over it into a
 * command. The callback given to the prompt's wait checks each position against the menu's item
 * rectangles, and keeps the hovered item and the place of the last press between events. Only a
 * release on an item sets the command; any other end of the wait leaves it 0.
 */
#include "x11editor/X11Menu.h"

#include <X11/keysym.h>

#include "x11editor/X11Prompt.h"

namespace kv {

using platform::SoftBitmap;
using platform::SoftPlatform;

namespace {

constexpr platform::Color kHighlight = platform::Rgb(0x33, 0x66, 0xCC);

// The menu's grey shades turned into the highlight: the face becomes the
// highlight colour, black text white, the shades between in between.
SoftBitmap Highlighted(const SoftBitmap& picture, const platform::Rect& r) {
  // Works on a copy, so the caller's picture stays unmarked for the next hover.
  SoftBitmap out = picture;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      if (!out.Contains(x, y)) continue;
      const int ink = 255 - platform::GreenOf(out.Pixel(x, y));  // 0x0F on the face, 255 on text
      // With ink 15 red becomes 51 + 204 * 15 / 255 = 63, close to the highlight's 51; with ink
      // 255 it becomes 255.
      auto mix = [&](int from) { return from + (255 - from) * ink / 255; };
      out.SetPixel(x, y, platform::Rgb(mix(platform::RedOf(kHighlight)), mix(platform::GreenOf(kHighlight)),
                                       mix(platform::BlueOf(kHighlight))));
    }
  return out;
}

}  // namespace

int MenuItemAt(const SoftPlatform::ShownMenu& menu, int x, int y) {
  for (size_t i = 0; i < menu.itemRects.size() && i < menu.items.size(); ++i) {
    const platform::Rect& r = menu.itemRects[i];
    if (!menu.items[i].separator && x >= r.left && x < r.right && y >= r.top && y < r.bottom)
      return static_cast<int>(i);
  }
  return -1;
}

uint32_t AnswerMenuInX(const SoftPlatform::ShownMenu& menu, const SoftBitmap& picture, int rootX, int rootY) {
  X11Prompt prompt;
  if (!prompt.Open(rootX, rootY, picture, true, "")) return 0;
  int hover = -1;
  bool pressedInside = false;
  uint32_t chosen = 0;
  prompt.Wait([&](const XEvent& event) {
    switch (event.type) {
      case MotionNotify: {
        const int at = MenuItemAt(menu, event.xmotion.x, event.xmotion.y);
        // Each highlight starts from the unmarked picture, so the former item's highlight goes
        // without being undone.
        if (at != hover) prompt.Show(at >= 0 ? Highlighted(picture, menu.itemRects[at]) : picture);
        hover = at;
        return false;
      }
      case ButtonPress: {
        // The pointer grab reports presses outside the window too, with coordinates below 0 or
        // past the picture's size.
        const bool inside = event.xbutton.x >= 0 && event.xbutton.y >= 0 && event.xbutton.x < picture.width &&
                            event.xbutton.y < picture.height;
        pressedInside = inside;
        return !inside;
      }
      case ButtonRelease: {
        // The release of the press that opened the menu chooses nothing.
        if (!pressedInside) return false;
        const int at = MenuItemAt(menu, event.xbutton.x, event.xbutton.y);
        // A release on a separator or between items keeps the menu open.
        if (at < 0) return false;
        chosen = menu.items[at].command;
        return true;
      }
      case KeyPress: {
        XKeyEvent key = event.xkey;
        return XLookupKeysym(&key, 0) == XK_Escape;
      }
      default:
        return false;
    }
  });
  return chosen;
}

}  // namespace kv
