// A box of the module's own that any press answers (the About box), shown
// in X: its picture in a titled window at its place over the editor, the
// pointer and keyboard held by it as under the module's modal wait, so that
// a key or a left or right press anywhere closes it and reaches nothing
// else; moving the mouse, the middle button and the wheel do nothing.
#pragma once

#include <cstdint>

#include "platform/soft/SoftBitmap.h"

namespace kv {

// The press as the window system posts it: kMsgKeyDown, kMsgLeftButtonDown
// (also for the window manager's close) or kMsgRightButtonDown; kMsgOther
// when the box could not be shown.
uint32_t AwaitPressInX(const char* title, const platform::SoftBitmap& picture, int rootX, int rootY);

}  // namespace kv
