// An open menu of the soft desktop shown and answered in X: its picture in
// a popup window at its place, the item under the pointer highlighted; a
// click on an item chooses it, a press outside the menu or Escape closes it
// with no choice.
#pragma once

#include <cstdint>

#include "platform/soft/SoftPlatform.h"

namespace kv {

// The chosen item's command, 0 for none.
uint32_t AnswerMenuInX(const platform::SoftPlatform::ShownMenu& menu, const platform::SoftBitmap& picture, int rootX,
                       int rootY);

// The item at a point of the menu window, -1 for none (or a separator).
int MenuItemAt(const platform::SoftPlatform::ShownMenu& menu, int x, int y);

}  // namespace kv
