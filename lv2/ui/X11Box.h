// A warning box of the soft desktop as a small X window: its caption as
// the title, the text and an OK button drawn as the soft desktop draws
// text; OK, Return, Escape or the window manager's close answer it.
#pragma once

#include <string>

#include "platform/soft/SoftBitmap.h"

namespace kv {

// The box's picture and where its OK button lies in it.
platform::SoftBitmap BoxPicture(const std::string& text, platform::Rect& okButton);

// Shows the box centred on (centreX, centreY) of the screen until answered.
void AnswerBoxInX(const std::string& caption, const std::string& text, int centreX, int centreY);

}  // namespace kv
