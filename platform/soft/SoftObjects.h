// The objects behind the soft window system's handles.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/soft/SoftBitmap.h"
#include "platform/soft/SoftResourceFiles.h"
#include "platform/soft/SoftText.h"
#include "platform/soft/SoftWorker.h"

namespace kv::platform {

// A window's procedure with the data its creator gave it.
struct BoundProcedure {
  WindowProc procedure = nullptr;
  void* data = nullptr;
  explicit operator bool() const { return procedure != nullptr; }
  std::intptr_t operator()(WindowHandle window, uint32_t message, std::uintptr_t w, std::intptr_t l) const {
    return procedure(data, window, message, w, l);
  }
};

struct SoftClass {
  std::string name;
  uint32_t styles = 0;
  int windowWords = 0;
  WindowProc procedure = nullptr;
  Color background = 0;
};

struct SoftWindow {
  SoftClass windowClass;
  std::string title;
  uint32_t styles = 0;
  Rect screen;        // outer rectangle
  Rect frame;         // widths of the frame on each side (caption included at the top)
  WindowHandle owner = 0;
  bool visible = false;
  bool invalid = false;
  bool erase = false;
  Rect update;
  int32_t words[4] = {};
  void* data = nullptr;
  SoftBitmap pixels;  // the client area
  ContextHandle ownContext = 0;
  uint64_t stacking = 0;  // creation order: a higher one lies on top
};

struct SoftContext {
  WindowHandle window = 0;  // 0: a memory context, drawing into its bitmap
  bool temporary = false;   // a window context handed out until released
  Handle bitmap = 0;
  Handle pen = 0;
  Handle font = 0;
  Color textColor = 0;
  bool transparent = false;
  Point position;
};

struct SoftBitmapObject {
  SoftBitmap pixels;
  ContextHandle selectedIn = 0;
  bool stock = false;
};

struct SoftPen {
  Color color = 0;
  bool stock = false;
};

struct SoftBrush {
  Color color = 0;
};

struct SoftFontObject {
  std::unique_ptr<SoftFont> font;  // null when the face could not be loaded
  bool stock = false;
};

struct SoftCursorObject {
  SoftCursorImage image;  // empty for the standard arrow
  bool stock = false;
};

struct SoftLock {
  std::recursive_mutex mutex;
};

}  // namespace kv::platform
