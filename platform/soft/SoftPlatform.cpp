#include "platform/soft/SoftPlatform.h"

#include <cstdio>

#include "platform/soft/SoftMessages.h"

namespace kv::platform {

SoftPlatform::SoftPlatform() {
  stockPen_ = pens_.Add(std::make_unique<SoftPen>(SoftPen{0, true}));
  auto systemFont = std::make_unique<SoftFontObject>();
  systemFont->font = SoftFont::ForFace("System", 16, 700);
  systemFont->stock = true;
  stockFont_ = fonts_.Add(std::move(systemFont));
  auto defaultBitmap = std::make_unique<SoftBitmapObject>();
  defaultBitmap->pixels = SoftBitmap(1, 1);
  defaultBitmap->stock = true;
  stockBitmap_ = bitmaps_.Add(std::move(defaultBitmap));
  auto arrow = std::make_unique<SoftCursorObject>();
  arrow->stock = true;
  arrowCursor_ = cursors_.Add(std::move(arrow));
  currentCursor_ = arrowCursor_;
  cursor_ = {screen_.width / 2, screen_.height / 2};
}

SoftPlatform::~SoftPlatform() = default;

uint32_t SoftPlatform::RegisterMessage(const char* name) { return SoftMessageNumber(name); }

WindowProc SoftPlatform::ProcedureOf(WindowHandle window) const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftWindow* w = windows_.Find(window);
  return w != nullptr ? w->windowClass.procedure : nullptr;
}

std::intptr_t SoftPlatform::SendMessage(WindowHandle window, uint32_t message,
                                        std::uintptr_t wParam, std::intptr_t lParam) {
  {
    std::lock_guard<std::mutex> hold(recordLock_);
    sent_.push_back({window, message, wParam, lParam});
  }
  if (window == 0) return 0;
  if (window < 0x10000) {  // a soft window (or one that is gone)
    const WindowProc proc = ProcedureOf(window);
    return proc != nullptr ? proc(window, message, wParam, lParam) : 0;
  }
  return reinterpret_cast<ForeignWindowProc>(window)(window, message, wParam, lParam);
}

void SoftPlatform::PostMessage(WindowHandle window, uint32_t message, std::uintptr_t w,
                               std::intptr_t l) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  QueuedMessage queued;
  queued.window = window;
  queued.message = message;
  queued.w = w;
  queued.l = l;
  queue_.push_back(queued);
}

bool SoftPlatform::TakeMessage(WindowHandle window, uint32_t kind, QueuedMessage& out) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if ((window != 0 && it->window != window) || (kind != kMsgOther && it->message != kind))
      continue;
    out = *it;
    queue_.erase(it);
    return true;
  }
  // As on the window system, a paint message is due while a window is invalid
  // and nothing else is queued; it is not removed by taking it.
  if (kind != kMsgOther && kind != kMsgPaint) return false;
  bool found = false;
  windows_.ForEach([&](Handle h, const SoftWindow& w) {
    if (found || !w.visible || !w.invalid || (window != 0 && h != window)) return;
    out = QueuedMessage{};
    out.window = h;
    out.message = kMsgPaint;
    found = true;
  });
  return found;
}

void SoftPlatform::DispatchTakenMessage(const QueuedMessage& message) {
  if (message.window >= 0x10000) {
    reinterpret_cast<ForeignWindowProc>(message.window)(message.window, message.message,
                                                         message.w, message.l);
    return;
  }
  const WindowProc proc = ProcedureOf(message.window);
  if (proc != nullptr) proc(message.window, message.message, message.w, message.l);
}

int SoftPlatform::DispatchPendingMessages() {
  int delivered = 0;
  QueuedMessage message;
  while (TakeMessage(0, kMsgOther, message)) {
    DispatchTakenMessage(message);
    ++delivered;
    if (message.message != kMsgPaint) continue;
    // A procedure that does not validate its window would be asked forever.
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    if (SoftWindow* w = windows_.Find(message.window)) w->invalid = w->erase = false;
  }
  return delivered;
}

void SoftPlatform::ShowWarningBox(const char* caption, const char* text) {
  {
    std::lock_guard<std::mutex> hold(recordLock_);
    boxes_.push_back({caption, text});
  }
  if (printBoxes_) std::fprintf(stderr, "%s %s\n", caption, text);
}

std::vector<SoftPlatform::SentMessage> SoftPlatform::SentMessages() const {
  std::lock_guard<std::mutex> hold(recordLock_);
  return sent_;
}

std::vector<SoftPlatform::Box> SoftPlatform::Boxes() const {
  std::lock_guard<std::mutex> hold(recordLock_);
  return boxes_;
}

Platform& ModulePlatform() {
  static SoftPlatform platform;
  return platform;
}

}  // namespace kv::platform
