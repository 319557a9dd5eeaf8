/*
 * Moves messages to window procedures and answers to prompts on a desktop held in memory. A send
 * calls the procedure at once; a post waits in one queue until TakeMessage hands it out and
 * DispatchTakenMessage looks up the procedure and calls it. Paint messages are not queued but made
 * from the windows' invalid flags. Two locks split the state: recordLock_ covers the record of
 * what happened and the answers, objectLock_ the windows and the queue. The code here lets go of
 * both before it calls a window procedure, a hook or an answerer, since each may call back into
 * the platform.
 */
#include "platform/soft/SoftPlatform.h"

#include <cstdio>
#include <limits>

#include "platform/soft/SoftMessages.h"

namespace kv::platform {
namespace {

// Both tests are ranges, so they rely on the numeric order of the message constants.
bool IsInputConstant(uint32_t message) { return message >= kMsgKeyDown && message <= kMsgMouseWheel; }
bool IsMouseConstant(uint32_t message) { return message >= kMsgMouseMove && message <= kMsgMouseWheel; }

}  // namespace

// Makes the stock objects first, so their handles are there before a context or window can need
// them. The cursor starts at the middle of the default screen: 1024 by 768 gives (512, 384).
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

// Returns a copy of the procedure and its data, so the caller can call it after objectLock_ is
// released. The result is empty when the window is gone.
BoundProcedure SoftPlatform::ProcedureOf(WindowHandle window) const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftWindow* w = windows_.Find(window);
  return w != nullptr ? BoundProcedure{w->windowClass.procedure, w->data} : BoundProcedure{};
}

std::intptr_t SoftPlatform::SendMessage(WindowHandle window, uint32_t message,
                                        std::uintptr_t wParam, std::intptr_t lParam) {
  {
    // Recorded before the call, so a message the procedure sends in turn gets a higher order
    // number. The block ends before the call because recordLock_ is not recursive: a nested send
    // would lock it twice.
    std::lock_guard<std::mutex> hold(recordLock_);
    sent_.push_back({window, message, wParam, lParam, recordOrder_++});
  }
  if (window == 0) return 0;
  if (window < 0x10000) {  // a soft window (or one that is gone)
    const BoundProcedure proc = ProcedureOf(window);
    return proc ? proc(window, message, wParam, lParam) : 0;
  }
  // A value from 0x10000 up is no table handle but the address of a function, which is called
  // directly.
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
  queued.input = IsInputConstant(message);
  queue_.push_back(queued);
}

void SoftPlatform::PostQuit(int exitCode) {
  // The quit message belongs to window 0, so TakeMessage finds it only when asked for messages of
  // any window.
  PostMessage(0, kMsgQuit, static_cast<std::uintptr_t>(exitCode), 0);
}

// Must agree with TakeMessage(0, kMsgOther, ...): a visible, invalid window counts as a waiting
// message even when the queue is empty.
bool SoftPlatform::HasQueuedMessage() const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  if (!queue_.empty()) return true;
  bool paintDue = false;
  windows_.ForEach([&](Handle, const SoftWindow& w) { paintDue = paintDue || (w.visible && w.invalid); });
  return paintDue;
}

bool SoftPlatform::WaitForMessage(uint32_t timeoutMs) {
  if (HasQueuedMessage()) return true;
  // Without a limit, the wait ends when the scripted input is used up: no
  // user is left to send anything.
  const bool forever = timeoutMs == kWaitForever;
  const uint64_t deadline = forever ? SoftClock::kNever : clock_->NowLong() + timeoutMs;
  // The driver thread has to move the virtual clock itself; sleeping in the loop below is for the
  // other cases. The second check catches a message that is there although the advance did not end
  // early.
  if (clock_->OnDriverThread()) return AdvanceTo(deadline, Pace::WaitForMessage) || HasQueuedMessage();
  if (forever && !InputPending()) {
    // Only a user at the desktop can still answer: the box waits for that
    // user's press, which arrives as the window system posts it.
    Answerer* answerer = CurrentAnswerer();
    const WindowHandle box = TopWindow();
    // AwaitPress may block for as long as the user takes, so no lock is held here. kMsgOther
    // stands for no press.
    const uint32_t press = answerer != nullptr && box != 0 ? answerer->AwaitPress(box) : kMsgOther;
    if (press == kMsgOther) return false;
    PostMessage(box, press, 0, 0);
    return true;
  }
  while (clock_->NowLong() < deadline) {
    clock_->Sleep(1);
    DeliverDueInput();
    if (HasQueuedMessage()) return true;
  }
  return false;
}

// Window 0 and kind kMsgOther each match anything. The oldest match is taken and earlier messages
// that do not match stay in place: with a move for A and then a key for B queued, asking for B
// returns the key and leaves the move.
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
    // The first match wins; found makes the visits after it do nothing.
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
  const BoundProcedure proc = ProcedureOf(message.window);
  // The window may have been destroyed after the message was posted; the message is then dropped.
  if (!proc) return;
  // As the window system does, the window chooses the cursor before it sees the mouse.
  if (IsMouseConstant(message.message) && message.message != kMsgMouseWheel)
    proc(message.window, kMsgSetCursor, message.window, 0);
  proc(message.window, message.message, message.w, message.l);
}

// Loops until nothing is left, including messages the procedures post meanwhile. Paints count as
// delivered; a quit request only sets the flag and does not end the loop.
int SoftPlatform::DispatchPendingMessages() {
  int delivered = 0;
  QueuedMessage message;
  while (TakeMessage(0, kMsgOther, message)) {
    if (message.message == kMsgQuit) {
      std::lock_guard<std::recursive_mutex> hold(objectLock_);
      quitRequested_ = true;
      continue;
    }
    DispatchTakenMessage(message);
    ++delivered;
    // On the virtual clock, a thread the message woke (the drag thread at a
    // drag's start) does its part of this instant before the next message
    // or input comes, so every run interleaves the same way.
    if (clock_->OnDriverThread()) clock_->WaitUntilQuiet();
    if (message.message != kMsgPaint) continue;
    // A procedure that does not validate its window would be asked forever.
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    // Looked up again because the procedure may have destroyed its window.
    if (SoftWindow* w = windows_.Find(message.window)) w->invalid = w->erase = false;
  }
  return delivered;
}

bool SoftPlatform::QuitRequested() const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  return quitRequested_;
}

void SoftPlatform::ShowWarningBox(const char* caption, const char* text) {
  {
    std::lock_guard<std::mutex> hold(recordLock_);
    boxes_.push_back({caption, text, recordOrder_++});
  }
  if (printBoxes_) std::fprintf(stderr, "%s %s\n", caption, text);
  // An answerer replaces the queued answers entirely, so they stay queued for later prompts.
  if (Answerer* answerer = CurrentAnswerer()) {
    answerer->ShowBox({caption, text});
    return;
  }
  Answer answer;
  // The result is ignored: the call is made to use up the answer, or to record that none was
  // there.
  TakeAnswer("box", text, answer);  // every box has only its OK button
}

void SoftPlatform::SetAnswerer(Answerer* answerer) {
  std::lock_guard<std::mutex> hold(recordLock_);
  answerer_ = answerer;
}

SoftPlatform::Answerer* SoftPlatform::CurrentAnswerer() const {
  std::lock_guard<std::mutex> hold(recordLock_);
  // The bare pointer is used after the lock is released, so an answerer must outlive any prompt
  // still using it.
  return answerer_;
}

void SoftPlatform::QueueAnswer(const Answer& answer) {
  std::lock_guard<std::mutex> hold(recordLock_);
  answers_.push_back(answer);
}

void SoftPlatform::RequireAnswers(bool on) {
  std::lock_guard<std::mutex> hold(recordLock_);
  answersRequired_ = on;
}

bool SoftPlatform::TakeAnswer(const char* kind, const std::string& detail, Answer& out) {
  // Read before recordLock_ is taken, so that lock is not held during the call.
  const int tag = LastInputTag();
  {
    std::lock_guard<std::mutex> hold(recordLock_);
    for (auto it = answers_.begin(); it != answers_.end(); ++it) {
      // Answers of other kinds are skipped, not dropped: with a menu answer and then a box answer
      // queued, a box takes the second.
      if (it->kind != kind) continue;
      out = *it;
      answers_.erase(it);
      return true;
    }
    if (!answersRequired_) return false;
  }
  // Outside the block above, because RecordUnanswered takes recordLock_ itself.
  RecordUnanswered({kind, detail, tag, ""});
  return false;
}

void SoftPlatform::RecordUnanswered(const Unanswered& prompt) {
  std::lock_guard<std::mutex> hold(recordLock_);
  // Later prompts do not overwrite the first until TakeUnanswered clears the flag.
  if (!unanswered_) firstUnanswered_ = prompt;
  unanswered_ = true;
}

void SoftPlatform::SetPromptHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> hold(recordLock_);
  promptHook_ = std::move(hook);
}

void SoftPlatform::SetHostHook(std::function<void(int)> hook) {
  std::lock_guard<std::mutex> hold(recordLock_);
  hostHook_ = std::move(hook);
}

void SoftPlatform::OpenPrompt(const char* kind) {
  // With no answer queued, the highest tag means that no host input counts as coming after the
  // answer.
  int answerTag = std::numeric_limits<int>::max();
  {
    std::lock_guard<std::mutex> hold(recordLock_);
    for (const Answer& a : answers_)
      if (a.kind == kind) {
        // Only looked at; the answer stays queued for the prompt to take.
        answerTag = a.tag;
        break;
      }
  }
  {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    promptOpen_ = true;
    promptAnswerTag_ = answerTag;
  }
  // promptOpen_ is already set, so input due before the hook runs goes to the prompt as well.
  DeliverDueInput();
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> hold(recordLock_);
    // Copied so it runs unlocked and may itself queue answers or set another hook.
    hook = promptHook_;
  }
  if (hook) hook();
  // Picks up input that the hook queued or that came due while it ran, before the prompt closes.
  DeliverDueInput();
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  promptOpen_ = false;
}

// Takes the oldest answer of any kind, so calling it until it returns false empties the queue.
bool SoftPlatform::TakeLeftoverAnswer(Answer& out) {
  std::lock_guard<std::mutex> hold(recordLock_);
  if (answers_.empty()) return false;
  out = answers_.front();
  answers_.pop_front();
  return true;
}

bool SoftPlatform::TakeUnanswered(Unanswered& out) {
  std::lock_guard<std::mutex> hold(recordLock_);
  if (!unanswered_) return false;
  out = firstUnanswered_;
  unanswered_ = false;
  return true;
}

// This and the getters below return copies, which stay valid while other threads go on recording.
std::vector<SoftPlatform::SentMessage> SoftPlatform::SentMessages() const {
  std::lock_guard<std::mutex> hold(recordLock_);
  return sent_;
}

std::vector<SoftPlatform::Box> SoftPlatform::Boxes() const {
  std::lock_guard<std::mutex> hold(recordLock_);
  return boxes_;
}

std::vector<SoftPlatform::ShownMenu> SoftPlatform::Menus() const {
  std::lock_guard<std::mutex> hold(recordLock_);
  return menus_;
}

std::vector<SoftPlatform::ShownDialog> SoftPlatform::Dialogs() const {
  std::lock_guard<std::mutex> hold(recordLock_);
  return dialogs_;
}

std::vector<SoftPlatform::OpenedDocument> SoftPlatform::OpenedDocuments() const {
  std::lock_guard<std::mutex> hold(recordLock_);
  return documents_;
}

std::vector<SoftPlatform::Deletion> SoftPlatform::Deletions() const {
  std::lock_guard<std::mutex> hold(recordLock_);
  return deletions_;
}

// Takes recordLock_, so a caller must not hold it.
void SoftPlatform::RecordDeletion(Handle handle, bool threadRunning) {
  std::lock_guard<std::mutex> hold(recordLock_);
  deletions_.push_back({handle, threadRunning});
}

Platform& ModulePlatform() {
  // Built at the first call; every later call returns the same desktop.
  static SoftPlatform platform;
  return platform;
}

}  // namespace kv::platform
