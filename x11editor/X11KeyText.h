// The text a key press types in a prompt's window: through an input method
// when X offers one (compose sequences, dead keys, other scripts), else from
// the key's own symbol (Latin-1 and Unicode key symbols).
#pragma once

#include <string>

#include <X11/Xlib.h>

namespace kv {

class X11KeyText {
 public:
  X11KeyText(Display* display, Window window);
  ~X11KeyText();
  X11KeyText(const X11KeyText&) = delete;
  X11KeyText& operator=(const X11KeyText&) = delete;

  // The key's symbol and the text it types as UTF-8 ("" for none).
  KeySym Read(XKeyEvent& key, std::string& text);

 private:
  XIM method_ = nullptr;
  XIC context_ = nullptr;
};

// The character a key symbol types, 0 for none.
char32_t KeySymCharacter(KeySym sym);

}  // namespace kv
