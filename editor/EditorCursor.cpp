// The cursor during the editor's drags, placed and confined in client
// coordinates of the editor window.
#include "editor/Editor.h"

namespace kv {

using namespace platform;

void Editor::PlaceCursor(int x, int y) {
  platform_.SetCursorPosition(platform_.ClientToScreen(window, {x, y}));
  edit.Update([&](EditGesture& g) {
    g.mouseX = x;
    g.mouseY = y;
  });
}

void Editor::ConfineCursorToClient(int left, int top, int right, int bottom) {
  const Point from = platform_.ClientToScreen(window, {left, top});
  const Point to = platform_.ClientToScreen(window, {right, bottom});
  const platform::Rect r{from.x, from.y, to.x, to.y};
  platform_.ConfineCursor(&r);
}

}  // namespace kv
