/*
 * Shows a picture in a titled prompt and blocks until a key, left or right press, which it returns
 * as a message code.
 */
#include "x11editor/X11PressBox.h"

#include "x11editor/X11Prompt.h"

namespace kv {

uint32_t AwaitPressInX(const char* title, const platform::SoftBitmap& picture, int rootX, int rootY) {
  X11Prompt prompt;
  if (!prompt.Open(rootX, rootY, picture, false, title)) return platform::kMsgOther;
  // Remains the answer when the wait ends without a press.
  uint32_t press = platform::kMsgLeftButtonDown;
  prompt.Wait([&](const XEvent& event) {
    if (event.type == KeyPress) {
      press = platform::kMsgKeyDown;
      return true;
    }
    // Wheel steps arrive as presses of other buttons, so they are passed over here.
    if (event.type != ButtonPress || (event.xbutton.button != Button1 && event.xbutton.button != Button3)) return false;
    press = event.xbutton.button == Button1 ? platform::kMsgLeftButtonDown : platform::kMsgRightButtonDown;
    return true;
  });
  return press;
}

}  // namespace kv
