#include "x11editor/X11KeyText.h"

#include <X11/Xutil.h>

#include "x11editor/Utf8Text.h"

namespace kv {

namespace {
// Room for what one key press types; an input method's longer commit is dropped, not grown for.
constexpr int kTypedBytes = 64;
constexpr KeySym kUnicodeKeySyms = 0x01000000;
}  // namespace

// Only the style that needs no windows of our own for pre-editing: the
// method, if it cannot, leaves us the key symbols.
X11KeyText::X11KeyText(Display* display, Window window) {
  method_ = XOpenIM(display, nullptr, nullptr, nullptr);
  if (method_ == nullptr) return;
  context_ = XCreateIC(method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window,
                       XNFocusWindow, window, nullptr);
  if (context_ == nullptr) return;
  // The method may want more of the window's events than the prompt asked for.
  long wanted = 0;
  XWindowAttributes attributes;
  if (XGetICValues(context_, XNFilterEvents, &wanted, nullptr) == nullptr &&
      XGetWindowAttributes(display, window, &attributes) != 0)
    XSelectInput(display, window, attributes.your_event_mask | wanted);
  XSetICFocus(context_);
}

X11KeyText::~X11KeyText() {
  if (context_ != nullptr) XDestroyIC(context_);
  if (method_ != nullptr) XCloseIM(method_);
}

KeySym X11KeyText::Read(XKeyEvent& key, std::string& text) {
  text.clear();
  KeySym sym = NoSymbol;
  if (context_ != nullptr) {
    char typed[kTypedBytes];
    Status status = 0;
    const int n = Xutf8LookupString(context_, &key, typed, sizeof typed, &sym, &status);
    if ((status == XLookupChars || status == XLookupBoth) && n > 0) text.assign(typed, static_cast<size_t>(n));
    if (status != XLookupKeySym && status != XLookupBoth) sym = NoSymbol;
    return sym;
  }
  XLookupString(&key, nullptr, 0, &sym, nullptr);
  if (const char32_t c = KeySymCharacter(sym)) AppendUtf8(text, c);
  return sym;
}

char32_t KeySymCharacter(KeySym sym) {
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) return static_cast<char32_t>(sym);
  if (sym > kUnicodeKeySyms && sym <= kUnicodeKeySyms + 0x10FFFF) return static_cast<char32_t>(sym - kUnicodeKeySyms);
  return 0;
}

}  // namespace kv
