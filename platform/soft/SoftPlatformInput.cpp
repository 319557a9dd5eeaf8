// Soft desktop: scripted input on the clock, and the message loop that a host
// runs while time passes.
#include <algorithm>

#include "platform/soft/SoftPlatform.h"

namespace kv::platform {
namespace {

// The key state bits a mouse message carries in w.
constexpr uint32_t kMouseLeftBit = 0x1, kMouseRightBit = 0x2, kMouseShiftBit = 0x4, kMouseControlBit = 0x8;
constexpr int kVirtualKeyLeftButton = 1, kVirtualKeyRightButton = 2;

}  // namespace

void SoftPlatform::QueueInput(const Input& input) {
  {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    // In time order; input of the same time keeps the order it came in.
    auto later = std::find_if(inputs_.begin(), inputs_.end(), [&](const Input& i) { return i.time > input.time; });
    inputs_.insert(later, input);
  }
  if (!clock_->IsVirtual()) DeliverDueInput();
}

bool SoftPlatform::InputPending() const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  return !inputs_.empty();
}

int SoftPlatform::LastInputTag() const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  return lastInputTag_;
}

WindowHandle SoftPlatform::WindowAt(Point screen) const {
  WindowHandle found = 0;  // the last one created lies on top
  uint64_t top = 0;
  windows_.ForEach([&](Handle h, const SoftWindow& w) {
    if (w.visible && w.stacking >= top && screen.x >= w.screen.left && screen.x < w.screen.right &&
        screen.y >= w.screen.top && screen.y < w.screen.bottom) {
      found = h;
      top = w.stacking;
    }
  });
  return found;
}

WindowHandle SoftPlatform::MouseTarget() const {
  return windows_.Find(capture_) != nullptr ? capture_ : WindowAt(cursor_);
}

WindowHandle SoftPlatform::TopWindow() const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  WindowHandle found = 0;
  uint64_t top = 0;
  windows_.ForEach([&](Handle h, const SoftWindow& w) {
    if (w.visible && w.stacking >= top) {
      found = h;
      top = w.stacking;
    }
  });
  return found;
}

uint32_t SoftPlatform::MouseKeyBits() const {
  return (keys_[kVirtualKeyLeftButton] ? kMouseLeftBit : 0) | (keys_[kVirtualKeyRightButton] ? kMouseRightBit : 0) |
         (keys_[kVirtualKeyShift] ? kMouseShiftBit : 0) | (keys_[kVirtualKeyControl] ? kMouseControlBit : 0);
}

void SoftPlatform::BeginWindowMove(WindowHandle window) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftWindow* w = windows_.Find(window);
  // A press already released ends the gesture before it starts.
  if (w == nullptr || !keys_[kVirtualKeyLeftButton] || keepWindowsInPlace_) return;
  moving_ = window;
  moveGrip_ = {cursor_.x - w->screen.left, cursor_.y - w->screen.top};
}

void SoftPlatform::DeliverInput(const Input& input) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  lastInputTag_ = input.tag;
  // While a menu or dialog is open it takes the input: only the states change.
  auto post = [&](WindowHandle to, uint32_t message, std::uintptr_t w, Point client) {
    if (to != 0 && !promptOpen_) PostMessage(to, message, w, PackPosition(client));
  };
  auto client = [&](WindowHandle to) {
    const SoftWindow* w = windows_.Find(to);
    return w == nullptr ? cursor_
                        : Point{cursor_.x - w->screen.left - w->frame.left, cursor_.y - w->screen.top - w->frame.top};
  };
  switch (input.kind) {
    case InputKind::Move: {
      Point target = input.point;
      if (const SoftWindow* w = windows_.Find(input.relativeTo))
        target = {target.x + w->screen.left + w->frame.left, target.y + w->screen.top + w->frame.top};
      cursor_ = Clamped(target);
      if (SoftWindow* w = windows_.Find(moving_)) {
        const int width = w->screen.right - w->screen.left, height = w->screen.bottom - w->screen.top;
        w->screen = {cursor_.x - moveGrip_.x, cursor_.y - moveGrip_.y, cursor_.x - moveGrip_.x + width,
                     cursor_.y - moveGrip_.y + height};
        return;
      }
      const WindowHandle under = MouseTarget();
      post(under, kMsgMouseMove, MouseKeyBits(), client(under));
      return;
    }
    case InputKind::ButtonDown:
    case InputKind::ButtonUp: {
      const bool down = input.kind == InputKind::ButtonDown;
      const bool left = input.button == kLeftButton;
      keys_[left ? kVirtualKeyLeftButton : kVirtualKeyRightButton] = down;
      if (moving_ != 0 && left && !down) {
        moving_ = 0;  // the move gesture takes its release
        return;
      }
      const uint32_t message = left ? (down ? kMsgLeftButtonDown : kMsgLeftButtonUp)
                                    : (down ? kMsgRightButtonDown : kMsgRightButtonUp);
      const WindowHandle under = MouseTarget();
      post(under, message, MouseKeyBits(), client(under));
      return;
    }
    case InputKind::Wheel: {
      const WindowHandle to = focus_ != 0 ? focus_ : WindowAt(cursor_);
      const auto w = static_cast<std::uintptr_t>((static_cast<uint32_t>(input.delta) & 0xFFFF) << 16 | MouseKeyBits());
      post(to, kMsgMouseWheel, w, cursor_);  // the wheel's position is on the screen
      return;
    }
    case InputKind::KeyDown:
    case InputKind::KeyUp:
      if (input.key >= 0 && input.key < 256) keys_[input.key] = input.kind == InputKind::KeyDown;
      if (input.kind == InputKind::KeyDown && focus_ != 0 && !promptOpen_)
        PostMessage(focus_, kMsgKeyDown, static_cast<std::uintptr_t>(input.key), 0);
      return;
    case InputKind::Post:
      PostMessage(input.relativeTo, input.message, input.wParam, input.lParam);
      return;
    case InputKind::Host:
      return;  // handed to the host hook, outside the lock
  }
}

bool SoftPlatform::DeliverOneDueInput() {
  Input next;
  {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    if (inputs_.empty() || inputs_.front().time > clock_->NowLong()) return false;
    next = inputs_.front();
    if (promptOpen_ && next.kind == InputKind::Host && next.tag > promptAnswerTag_) return false;
    inputs_.pop_front();
  }
  if (next.kind != InputKind::Host) {
    DeliverInput(next);
    return true;
  }
  std::function<void(int)> hook;
  {
    std::lock_guard<std::mutex> hold(recordLock_);
    hook = hostHook_;
  }
  if (hook) hook(next.tag);
  return true;
}

void SoftPlatform::DeliverDueInput() {
  while (DeliverOneDueInput()) {
  }
}

// One input at a time, so that each message meets the key states and the
// cursor confinement of its own moment even when several arrive at once.
bool SoftPlatform::DeliverDueInput(Pace pace) {
  if (pace == Pace::Sleep) return false;
  for (;;) {
    if (pace == Pace::WaitForMessage && HasQueuedMessage()) return true;
    if (pace == Pace::Run) DispatchPendingMessages();
    if (!DeliverOneDueInput()) return pace == Pace::WaitForMessage && HasQueuedMessage();
  }
}

bool SoftPlatform::AdvanceTo(uint64_t target, Pace pace) {
  if (DeliverDueInput(pace)) return true;
  for (;;) {
    const uint64_t now = clock_->NowLong();
    if (now >= target) return false;
    clock_->WaitUntilQuiet();
    uint64_t next = std::min(target, clock_->NextWake());
    if (pace != Pace::Sleep) {
      std::lock_guard<std::recursive_mutex> hold(objectLock_);
      if (!inputs_.empty()) next = std::min(next, std::max(inputs_.front().time, now));
    }
    if (next == SoftClock::kNever) return false;  // nothing will ever happen
    clock_->MoveTo(next);
    // What the user did at this instant comes before the threads due now run.
    const bool stopped = DeliverDueInput(pace);
    clock_->WakeDue();
    if (stopped) return true;
    if (pace == Pace::Run) DispatchPendingMessages();
  }
}

void SoftPlatform::AdvanceClock(uint32_t milliseconds) {
  if (clock_->OnDriverThread()) AdvanceTo(clock_->NowLong() + milliseconds, Pace::Sleep);
}

void SoftPlatform::RunFor(uint32_t milliseconds) {
  const uint64_t target = clock_->NowLong() + milliseconds;
  if (clock_->OnDriverThread()) {
    AdvanceTo(target, Pace::Run);
    return;
  }
  do {
    DeliverDueInput();
    DispatchPendingMessages();
    if (clock_->NowLong() < target) clock_->Sleep(1);
  } while (clock_->NowLong() < target);
}

}  // namespace kv::platform
