/*
 * Draws a message with an OK button into a bitmap and shows it as an X window until the user
 * answers. BoxPicture paints the picture and reports where the button lies; AnswerBoxInX keeps
 * that rectangle and tests mouse releases against it, so the drawn button and the clickable one
 * cannot drift apart. Nothing is returned: whichever way the box ends, the caller simply goes on.
 */
#include "lv2/ui/X11Box.h"

#include <X11/keysym.h>

#include "lv2/ui/Utf8Text.h"
#include "lv2/ui/X11Prompt.h"
#include "platform/soft/SoftText.h"

namespace kv {

using platform::Rect;
using platform::SoftBitmap;

namespace {
constexpr int kBoxWidth = 320, kBoxHeight = 120, kMargin = 14, kButtonWidth = 80, kButtonHeight = 24;
constexpr platform::Color kFace = 0xF0F0F0, kEdge = 0x808080, kText = 0x000000;
}  // namespace

SoftBitmap BoxPicture(const std::string& text, Rect& okButton) {
  // Created on the first call and kept for later ones; if it is null, the box is drawn without any
  // text.
  static const std::unique_ptr<platform::SoftFont> font = platform::SoftFont::ForFace("MS Shell Dlg", -11, 400);
  SoftBitmap picture(kBoxWidth, kBoxHeight, kFace);
  // With the sizes above this is left 120, top 82, right 200, bottom 106: centred, one margin
  // above the lower edge.
  okButton = {(kBoxWidth - kButtonWidth) / 2, kBoxHeight - kMargin - kButtonHeight, (kBoxWidth + kButtonWidth) / 2,
              kBoxHeight - kMargin};
  const Rect& b = okButton;
  picture.FillRect({b.left, b.top, b.right, b.top + 1}, kEdge);
  picture.FillRect({b.left, b.bottom - 1, b.right, b.bottom}, kEdge);
  picture.FillRect({b.left, b.top, b.left + 1, b.bottom}, kEdge);
  picture.FillRect({b.right - 1, b.top, b.right, b.bottom}, kEdge);
  if (font != nullptr) {
    // The text may name a file: its name shows as the desktop writes it, in UTF-8.
    platform::DrawTextBlock(picture, *font, DecodeUtf8(text), {kMargin, kMargin, kBoxWidth - kMargin, b.top - kMargin},
                            platform::kTextLeft | platform::kTextWordBreak, kText, nullptr);
    platform::DrawTextBlock(picture, *font, "OK", b, platform::kTextCenter | platform::kTextSingleLine |
                                                         platform::kTextVerticalCenter, kText, nullptr);
  }
  return picture;
}

void AnswerBoxInX(const std::string& caption, const std::string& text, int centreX, int centreY) {
  Rect ok;
  const SoftBitmap picture = BoxPicture(text, ok);
  X11Prompt prompt;
  // If the window cannot open, the box counts as answered.
  if (!prompt.Open(centreX - kBoxWidth / 2, centreY - kBoxHeight / 2, picture, false, caption.c_str())) return;
  prompt.Wait([&](const XEvent& event) {
    // Right and bottom edges are exclusive, so x from 120 to 199 hits the button.
    if (event.type == ButtonRelease)
      return event.xbutton.x >= ok.left && event.xbutton.x < ok.right && event.xbutton.y >= ok.top &&
             event.xbutton.y < ok.bottom;
    if (event.type == KeyPress) {
      // XLookupKeysym wants a non-const event, hence the copy; index 0 ignores Shift.
      XKeyEvent key = event.xkey;
      const KeySym sym = XLookupKeysym(&key, 0);
      return sym == XK_Return || sym == XK_KP_Enter || sym == XK_Escape || sym == XK_space;
    }
    return false;
  });
}

}  // namespace kv
