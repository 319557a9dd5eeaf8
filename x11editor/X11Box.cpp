/*
 * Wraps a message into lines, paints them with an OK button into a bitmap, and shows that bitmap
 * in a prompt window until the user answers. The number of lines decides the bitmap's height, and
 * the height decides where the button lies. The painting hands the button's rectangle back, and
 * the event handler tests mouse releases against it, so picture and clickable place agree.
 */
#include "x11editor/X11Box.h"

#include <X11/keysym.h>

#include <algorithm>
#include <utility>

#include "x11editor/Utf8Text.h"
#include "x11editor/X11Prompt.h"

namespace kv {

using platform::Rect;
using platform::SoftBitmap;

namespace {
constexpr int kBoxWidth = 320, kMargin = 14, kButtonWidth = 80, kButtonHeight = 24;
// Room for the longest message the editor writes (512 bytes) in lines of ~50 characters.
constexpr int kFewestLines = 4, kMostLines = 16;
constexpr platform::Color kFace = 0xF0F0F0, kEdge = 0x808080, kText = 0x000000;
constexpr char32_t kEllipsis = 0x2026;
}  // namespace

// Adds word after word to the current line while the joined text still fits. The loop also runs
// when `at` equals the text's size, so "a\n" gives two lines, "a" and an empty one, and an empty
// text gives one empty line.
std::vector<std::u32string> BoxLines(const platform::SoftFont& font, std::u32string_view text, int width) {
  std::vector<std::u32string> lines;
  std::u32string line;
  auto fits = [&](const std::u32string& t) { return font.TextWidth(t) <= width; };
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find_first_of(U" \n", at), text.size());
    const std::u32string word(text.substr(at, end - at));
    if (const std::u32string joined = line.empty() ? word : line + U' ' + word; fits(joined)) {
      line = joined;
    } else {
      if (!line.empty()) lines.push_back(std::exchange(line, {}));
      for (char32_t c : word) {
        // The test for an empty line lets one character wider than the whole width take a line of
        // its own, with no empty line before it.
        if (!line.empty() && !fits(line + c)) lines.push_back(std::exchange(line, {}));
        line += c;
      }
    }
    if (end < text.size() && text[end] == U'\n') lines.push_back(std::exchange(line, {}));
    at = end + 1;
  }
  lines.push_back(line);
  return lines;
}

SoftBitmap BoxPicture(const std::string& text, Rect& okButton) {
  static const std::unique_ptr<platform::SoftFont> font = platform::SoftFont::ForFace("MS Shell Dlg", -11, 400);
  std::u32string characters = DecodeUtf8(text);
  // With the returns gone, a CR LF pair breaks the line once and no CR is measured or drawn.
  characters.erase(std::remove(characters.begin(), characters.end(), U'\r'), characters.end());
  std::vector<std::u32string> lines;
  if (font != nullptr) lines = BoxLines(*font, characters, kBoxWidth - 2 * kMargin);
  if (lines.size() > kMostLines) {
    lines.resize(kMostLines);
    lines.back() += kEllipsis;
  }
  const int cell = font != nullptr ? font->CellHeight() : 0;
  // Without a font the cell is 0 high and only the button remains, in a box 14 + 0 + 14 + 24 + 14
  // = 66 pixels high.
  const int textHeight = std::max<int>(lines.size(), kFewestLines) * cell;
  const int height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
  SoftBitmap picture(kBoxWidth, height, kFace);
  okButton = {(kBoxWidth - kButtonWidth) / 2, height - kMargin - kButtonHeight, (kBoxWidth + kButtonWidth) / 2,
              height - kMargin};
  const Rect& b = okButton;
  picture.FillRect({b.left, b.top, b.right, b.top + 1}, kEdge);
  picture.FillRect({b.left, b.bottom - 1, b.right, b.bottom}, kEdge);
  picture.FillRect({b.left, b.top, b.left + 1, b.bottom}, kEdge);
  picture.FillRect({b.right - 1, b.top, b.right, b.bottom}, kEdge);
  if (font == nullptr) return picture;
  const Rect textArea = {kMargin, kMargin, kBoxWidth - kMargin, kMargin + textHeight};
  for (size_t i = 0; i < lines.size(); ++i)
    font->DrawLine(picture, kMargin, kMargin + static_cast<int>(i) * cell, lines[i], kText, textArea);
  platform::DrawTextBlock(picture, *font, "OK", b,
                          platform::kTextCenter | platform::kTextSingleLine | platform::kTextVerticalCenter, kText,
                          nullptr);
  return picture;
}

void AnswerBoxInX(const std::string& caption, const std::string& text, int centreX, int centreY) {
  Rect ok;
  const SoftBitmap picture = BoxPicture(text, ok);
  X11Prompt prompt;
  if (!prompt.Open(centreX - picture.width / 2, centreY - picture.height / 2, picture, false, caption.c_str()))
    return;
  prompt.Wait([&](const XEvent& event) {
    if (event.type == ButtonRelease)
      return event.xbutton.x >= ok.left && event.xbutton.x < ok.right && event.xbutton.y >= ok.top &&
             event.xbutton.y < ok.bottom;
    if (event.type == KeyPress) {
      XKeyEvent key = event.xkey;
      // Index 0 asks for the key without modifiers, so Return with Shift held answers too.
      const KeySym sym = XLookupKeysym(&key, 0);
      return sym == XK_Return || sym == XK_KP_Enter || sym == XK_Escape || sym == XK_space;
    }
    return false;
  });
}

}  // namespace kv
