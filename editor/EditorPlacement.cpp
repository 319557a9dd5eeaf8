#include "editor/EditorPlacement.h"

namespace kv {

bool IsPlausiblePlacement(const EditorPlacement& p, platform::Size editor, platform::Size screen) {
  if (p.width != editor.width || p.height != editor.height) return false;
  // In 64 bits: left + width must not overflow for any stored left.
  const int64_t right = int64_t{p.left} + p.width, bottom = int64_t{p.top} + p.height;
  return right > 0 && bottom > 0 && p.left < screen.width && p.top < screen.height;
}

}  // namespace kv
