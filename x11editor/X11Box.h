// A warning box of the soft desktop as a small X window: its caption as
// the title, the text and an OK button in the soft desktop's font; OK,
// Return, Escape or the window manager's close answer it. The box grows
// with its text, so that a long message (a long path in it) shows whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/soft/SoftBitmap.h"
#include "platform/soft/SoftText.h"

namespace kv {

// The text's lines: broken at spaces and newlines to fit the width, a word
// wider than a line broken between its characters.
std::vector<std::u32string> BoxLines(const platform::SoftFont& font, std::u32string_view text, int width);

// The box's picture (UTF-8 text) and where its OK button lies in it.
platform::SoftBitmap BoxPicture(const std::string& text, platform::Rect& okButton);

// Shows the box centred on (centreX, centreY) of the screen until answered.
void AnswerBoxInX(const std::string& caption, const std::string& text, int centreX, int centreY);

}  // namespace kv
