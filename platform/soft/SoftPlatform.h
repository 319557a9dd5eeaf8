// The software window system: deterministic, in memory, with a record of
// everything the module showed or sent, so tests and kvhost can see it.
//
// One simulated desktop: a screen of a set size, popup windows with client
// framebuffers, one message queue (the soft desktop has a single window
// thread), invalidation and painting, a cursor with confinement and
// visibility, key states set by the test, and a clock that can run virtual.
// Window procedures are always called without any of the platform's own
// locks held, so they may take the module's lock and call back freely.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/soft/SoftClock.h"
#include "platform/soft/SoftHandles.h"
#include "platform/soft/SoftObjects.h"

namespace kv::platform {

class SoftPlatform : public Platform {
 public:
  // Sent messages and boxes share one running count, `order`, so the two
  // records can be merged into the order things happened.
  struct SentMessage {
    WindowHandle window;
    uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    uint64_t order = 0;
  };
  struct Box {
    std::string caption;
    std::string text;
    uint64_t order = 0;
  };
  // What the user does, as the window system receives it; Post is a message
  // that something else (a timer, another program) posts at that time; Host
  // is something the host does then, handed by its tag to the host hook.
  enum class InputKind { Move, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Post, Host };
  enum MouseButton { kLeftButton, kRightButton };
  struct Input {
    InputKind kind = InputKind::Move;
    uint64_t time = 0;            // clock time of arrival (see QueueInput)
    Point point;                  // Move: where the mouse goes
    WindowHandle relativeTo = 0;  // Move: point is in this window's client coordinates (0: screen); Post: the target
    uint32_t message = 0;         // Post: the message and its parameters
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    int button = kLeftButton;     // ButtonDown, ButtonUp
    int delta = 0;                // Wheel: positive away from the user, 120 a notch
    int key = 0;                  // KeyDown, KeyUp: the virtual key
    int tag = 0;                  // the caller's mark (a script line), see LastInputTag
  };
  // An answer to a prompt the user will see: a box, a menu or a file dialog.
  struct Answer {
    std::string kind;  // "box", "menu", "dialog"
    std::string value;
    int tag = 0;
  };
  struct Unanswered {
    std::string kind, detail;
    int tag = 0;  // of the input delivered last before the prompt came
    std::string problem;  // set when an answer was there but does not fit the prompt
  };
  // A popup menu as it was shown, and what the user chose.
  struct MenuItem {
    uint32_t command = 0;
    std::string text;
    uint32_t flags = 0;  // MenuItemFlags
    bool separator = false;
  };
  struct ShownMenu {
    std::vector<MenuItem> items;
    int defaultPosition = -1;
    Point at;
    bool rightButton = false;
    WindowHandle owner = 0;
    std::vector<Rect> itemRects;  // each item's place in the menu window's client area
    uint32_t chosen = 0;
    uint64_t order = 0;
  };
  struct ShownDialog {
    bool save = false;
    std::vector<std::string> filters;  // name, pattern, name, pattern...
    int filterIndex = 0;
    std::string defaultExtension, initialFolder;
    WindowHandle owner = 0;
    std::string chosen;  // "" when cancelled
    uint64_t order = 0;
  };
  struct OpenedDocument {
    std::string path;
    WindowHandle owner = 0;
    uint64_t order = 0;
  };
  // An object given back to the window system: a window destroyed, a
  // thread's handle closed, a lock, global block (its address), bitmap, pen,
  // brush, font or cursor deleted. Stale and stock handles give nothing back.
  struct Deletion {
    Handle handle = 0;
    bool threadRunning = false;  // a thread's handle closed while its procedure had not returned
  };
  // Answers prompts as a user does, live, in place of the queued answers:
  // what a user interface installs on its desktop. Called on the thread
  // that shows the prompt, which waits for the answer.
  class Answerer {
   public:
    virtual ~Answerer() = default;
    // The menu's window shows its picture; the chosen item's command, 0 for none.
    virtual uint32_t ChooseMenuItem(const ShownMenu& menu, WindowHandle window) = 0;
    // false when the user cancelled.
    virtual bool ChooseFile(const ShownDialog& dialog, std::string& path) = 0;
    // Returns once the user closed the box.
    virtual void ShowBox(const Box& box) = 0;
    virtual void OpenDocument(const std::string& path) = 0;
    // The module waits with no time limit on a box of its own (the About
    // box), the window on top of the others: the user's answer as the
    // window system posts it (kMsgKeyDown, kMsgLeftButtonDown or
    // kMsgRightButtonDown), kMsgOther when none can come.
    virtual uint32_t AwaitPress(WindowHandle box) = 0;
  };
  struct WindowState {
    std::string className, title;
    uint32_t styles = 0;
    Rect screen;
    WindowHandle owner = 0;
    bool visible = false;
    bool focused = false;
    bool invalid = false;
  };

  SoftPlatform();
  ~SoftPlatform() override;

  // --- Platform ---------------------------------------------------------------
  uint32_t RegisterMessage(const char* name) override;
  std::intptr_t SendMessage(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
  bool TakeMessage(WindowHandle window, uint32_t kind, QueuedMessage& out) override;
  void DispatchTakenMessage(const QueuedMessage& message) override;
  bool WaitForMessage(uint32_t timeoutMs) override;
  void PostQuit(int exitCode) override;
  void ShowWarningBox(const char* caption, const char* text) override;

  MenuHandle CreatePopupMenu() override;
  bool AppendMenuItem(MenuHandle menu, uint32_t command, const char* text, uint32_t flags) override;
  bool AppendMenuSeparator(MenuHandle menu) override;
  void SetMenuDefaultItem(MenuHandle menu, int position) override;
  uint32_t TrackPopupMenu(MenuHandle menu, Point screen, bool rightButton, WindowHandle owner) override;
  void DestroyMenu(MenuHandle menu) override;
  bool ChooseFileToOpen(WindowHandle owner, FileDialog& dialog) override;
  bool ChooseFileToSave(WindowHandle owner, FileDialog& dialog) override;
  void OpenDocument(WindowHandle owner, const char* path) override;

  bool RegisterWindowClass(const WindowClass& windowClass) override;
  WindowHandle CreatePopupWindow(const WindowDescription& description) override;
  void DestroyWindow(WindowHandle window) override;
  void ShowWindow(WindowHandle window, bool show) override;
  void UpdateWindow(WindowHandle window) override;
  void InvalidateRect(WindowHandle window, const Rect* rect, bool erase) override;
  void SetFocus(WindowHandle window) override;
  int32_t WindowWord(WindowHandle window, int index) override;
  void SetWindowWord(WindowHandle window, int index, int32_t value) override;
  Rect WindowScreenRect(WindowHandle window) override;
  Rect ClientRect(WindowHandle window) override;
  Point ClientToScreen(WindowHandle window, Point client) override;
  Point ScreenToClient(WindowHandle window, Point screen) override;
  std::intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, std::uintptr_t w,
                                  std::intptr_t l) override;

  void BeginPaint(WindowHandle window, PaintState& state) override;
  void EndPaint(WindowHandle window, const PaintState& state) override;
  ContextHandle GetWindowContext(WindowHandle window) override;
  void ReleaseWindowContext(WindowHandle window, ContextHandle context) override;

  ContextHandle CreateMemoryContext(ContextHandle compatible) override;
  void DeleteMemoryContext(ContextHandle context) override;
  Handle SelectObject(ContextHandle context, Handle object) override;
  void DeleteObject(Handle object) override;
  void Blit(ContextHandle target, int x, int y, int width, int height, ContextHandle source,
            int sourceX, int sourceY, RasterOp op) override;
  PenHandle CreatePen(Color color) override;
  BrushHandle CreateSolidBrush(Color color) override;
  void FillRect(ContextHandle context, const Rect& rect, BrushHandle brush) override;
  void MoveTo(ContextHandle context, int x, int y) override;
  void LineTo(ContextHandle context, int x, int y) override;
  void SetPixel(ContextHandle context, int x, int y, Color color) override;

  FontHandle CreateTextFont(const char* face, int height, int weight) override;
  Color SetTextColor(ContextHandle context, Color color) override;
  void SetTransparentBackground(ContextHandle context) override;
  void DrawTextInRect(ContextHandle context, const char* text, const Rect& rect,
                      uint32_t format) override;

  BitmapHandle LoadBitmapResource(const char* name) override;
  Size BitmapSize(BitmapHandle bitmap) override;
  CursorHandle LoadCursorResource(const char* name) override;
  void DestroyCursor(CursorHandle cursor) override;

  CursorHandle ArrowCursor() override;
  void SetCursor(CursorHandle cursor) override;
  int ShowCursor(bool show) override;
  Point CursorPosition() override;
  void SetCursorPosition(Point screen) override;
  void ConfineCursor(const Rect* rect) override;
  bool AsyncKeyDown(int virtualKey) override;
  void CaptureMouse(WindowHandle window) override;
  void ReleaseMouseCapture() override;

  Size ScreenSize() override;
  int ModuleFileName(char* buffer, int size) override;
  uint32_t TickCount() override;
  void Sleep(uint32_t milliseconds) override;
  void* AllocateGlobalBlock(std::size_t bytes) override;
  void FreeGlobalBlock(void* block) override;
  LockHandle CreateLock() override;
  void DeleteLock(LockHandle lock) override;
  void Lock(LockHandle lock) override;
  void Unlock(LockHandle lock) override;
  ThreadHandle CreateWorkerThread(ThreadProc proc, void* argument) override;
  void ResumeWorkerThread(ThreadHandle thread) override;
  void SuspendWorkerThread(ThreadHandle thread) override;
  uint32_t ThreadExitCode(ThreadHandle thread) override;
  void WaitForWorkerEnd(ThreadHandle thread) override;
  void CloseThread(ThreadHandle thread) override;

  // --- Record -------------------------------------------------------------------
  // What was sent and shown so far, oldest first.
  std::vector<SentMessage> SentMessages() const;
  std::vector<Box> Boxes() const;
  std::vector<ShownMenu> Menus() const;
  std::vector<ShownDialog> Dialogs() const;
  std::vector<OpenedDocument> OpenedDocuments() const;
  std::vector<Deletion> Deletions() const;
  // Boxes are also printed to stderr (kvhost's choice; tests stay quiet).
  void SetPrintBoxes(bool on) { printBoxes_ = on; }

  // --- Desktop set-up and inspection ----------------------------------------------
  void SetScreenSize(Size size);
  // The font a host hands its plug-ins: a sans face at dialog size.
  FontHandle CreateHostFont();
  // A bitmap of the given size and colour, for drawing into off screen.
  BitmapHandle CreateBitmap(Size size, Color fill);
  // Default: the module's own path written as a Windows path on drive Z:.
  void SetModuleFileName(const char* path);
  // The calling thread becomes the clock's driver (see SoftClock).
  void UseVirtualClock(uint32_t start) { clock_->UseVirtualTime(start); }
  // Driver: time passes as when the window thread sleeps: sleeping threads
  // run, input waits until the thread next looks at its queue.
  void AdvanceClock(uint32_t milliseconds);
  uint64_t ClockTime() const { return clock_->NowLong(); }
  void SetKeyDown(int virtualKey, bool down);
  // Windows that the move gesture leaves in place, as a window embedded in
  // another program's stays where that program put it.
  void KeepWindowsInPlace(bool keep) { keepWindowsInPlace_ = keep; }
  // Queues a message for the window thread, as the window system posts it.
  void PostMessage(WindowHandle window, uint32_t message, std::uintptr_t w, std::intptr_t l);
  // Delivers every queued message and paints every invalid window; returns
  // how many messages were delivered.
  int DispatchPendingMessages();
  // Whether the message loop met a request to quit.
  bool QuitRequested() const;

  // --- Scripted input -------------------------------------------------------------
  // Input arrives at its time on the virtual clock (input of one time in the
  // order queued); on the real clock, or when its time has passed, at once.
  void QueueInput(const Input& input);
  // Driver: the host's message loop for `milliseconds` of virtual time:
  // input arrives at its times, sleeping threads run, and every message is
  // dispatched in between. On the real clock it dispatches for that long.
  void RunFor(uint32_t milliseconds);
  bool InputPending() const;
  int LastInputTag() const;
  // While an answerer is installed (null: none), it answers every prompt
  // and the queued answers wait.
  void SetAnswerer(Answerer* answerer);
  // Answers are taken in the order queued, each by the next prompt of its kind.
  void QueueAnswer(const Answer& answer);
  // Called on the window thread with the tag of each Host input as it comes
  // due, in its place among the other input: in the host's message loop and
  // in the module's own waits for input (the click wait, the About box), as
  // a host's message would be; while a menu or dialog is open, only for a
  // tag before that of the answer it takes (a snapshot then shows the open
  // menu), the rest waiting with the input behind it until the prompt closes.
  void SetHostHook(std::function<void(int tag)> hook);
  // Called on the window thread when a menu or dialog has opened, before it
  // takes its answer: what the host does meanwhile.
  void SetPromptHook(std::function<void()> hook);
  // While answers are required, a prompt with no answer queued is recorded
  // here (the first one) and dismissed.
  void RequireAnswers(bool on);
  bool TakeUnanswered(Unanswered& out);
  // An answer no prompt took.
  bool TakeLeftoverAnswer(Answer& out);

  std::vector<WindowHandle> Windows() const;
  bool DescribeWindow(WindowHandle window, WindowState& state) const;
  SoftBitmap WindowPixels(WindowHandle window) const;
  // What the screen shows of the window and the windows it owns (menus,
  // boxes), frames and captions drawn, on the desktop's grey.
  SoftBitmap ScreenPixels(WindowHandle window) const;
  bool WriteScreenPng(WindowHandle window, const char* path) const;
  SoftBitmap BitmapPixels(BitmapHandle bitmap) const;
  bool WriteWindowPng(WindowHandle window, const char* path) const;
  bool WriteBitmapPng(BitmapHandle bitmap, const char* path) const;
  CursorHandle CurrentCursor() const;
  int CursorDisplayCount() const;
  // false while the cursor is free.
  bool CursorConfinement(Rect& rect) const;
  // The window that captured the mouse, 0 for none.
  WindowHandle MouseCapture() const;
  bool DescribeCursor(CursorHandle cursor, SoftCursorImage& image) const;

 private:
  // What the window system does when the user acts: the cursor moves
  // through its confinement (or drags a window being moved), button and key
  // states change, and the message is posted to the window under the cursor
  // (the wheel's to the focus window), positions packed as usual.
  void DeliverInput(const Input& input);
  SoftBitmap* SurfaceOf(ContextHandle context);
  const SoftFont* FontOf(const SoftContext& context);
  WindowHandle NewWindow(const WindowDescription& description);
  ContextHandle NewWindowContext(WindowHandle window, bool temporary);
  Point Clamped(Point p) const;
  BoundProcedure ProcedureOf(WindowHandle window) const;
  WindowHandle WindowAt(Point screen) const;
  // Where a mouse message goes: the capturing window, else the one under the cursor.
  WindowHandle MouseTarget() const;
  // The visible window made last, 0 when none is visible.
  WindowHandle TopWindow() const;
  uint32_t MouseKeyBits() const;
  bool HasQueuedMessage() const;
  // The next answer of a kind. When there is none while answers are
  // required, the prompt is recorded as unanswered.
  bool TakeAnswer(const char* kind, const std::string& detail, Answer& out);
  Answerer* CurrentAnswerer() const;
  void RecordUnanswered(const Unanswered& prompt);
  // Runs the prompt hook, then delivers the input due now into the prompt:
  // what the user does while a menu is open does not reach the windows.
  void OpenPrompt(const char* kind);
  bool ChooseFile(WindowHandle owner, FileDialog& dialog, bool save);
  // The script's answer to an open menu.
  void TakeMenuAnswer(ShownMenu& shown);
  // How the window thread spends time: asleep (input waits until it next
  // looks at its queue), waiting for a message, or running its message loop.
  enum class Pace { Sleep, WaitForMessage, Run };
  bool DeliverOneDueInput();
  void DeliverDueInput();
  // Delivers what is due one input at a time: while running, each message is
  // handled before the next input arrives; while waiting, delivery stops
  // (true) once a message waits.
  bool DeliverDueInput(Pace pace);
  // Moves the virtual clock towards target step by step; true when a wait
  // ended early because a message came.
  bool AdvanceTo(uint64_t target, Pace pace);
  // The move gesture: a non-client press on the caption drags the window
  // with the mouse until the left button comes up.
  void BeginWindowMove(WindowHandle window);
  void RecordDeletion(Handle handle, bool threadRunning = false);

  // What the desktop recorded and the answers waiting for prompts: written by
  // any thread that sends, shows a box or prompts (the window thread, the
  // drag thread, a test queuing answers), read by the test; under recordLock_.
  mutable std::mutex recordLock_;
  std::vector<SentMessage> sent_;
  std::vector<Box> boxes_;
  uint64_t recordOrder_ = 0;
  bool printBoxes_ = false;
  std::deque<Answer> answers_;
  bool answersRequired_ = false;
  bool unanswered_ = false;
  Unanswered firstUnanswered_;
  bool quitRequested_ = false;
  std::vector<ShownMenu> menus_;
  std::vector<ShownDialog> dialogs_;
  std::vector<OpenedDocument> documents_;
  std::vector<Deletion> deletions_;
  std::function<void()> promptHook_;
  std::function<void(int)> hostHook_;
  Answerer* answerer_ = nullptr;

  // Everything below is guarded by objectLock_: every thread that draws,
  // makes objects or reads the cursor and keys takes it (the window, drag and
  // position threads, an LV2 editor's input thread). The message queue is
  // filled by posts and input from any thread and emptied by the window
  // thread; the input queue is filled by the test or an input thread, and
  // its due input delivered by the queuing thread on the real clock, by the
  // window thread's waits on the virtual one.
  mutable std::recursive_mutex objectLock_;
  std::vector<SoftClass> classes_;
  HandleTable<SoftWindow, SoftKind::Window, 64> windows_;
  HandleTable<SoftContext, SoftKind::Context, 256> contexts_;
  HandleTable<SoftBitmapObject, SoftKind::Bitmap, 256> bitmaps_;
  HandleTable<SoftPen, SoftKind::Pen, 64> pens_;
  HandleTable<SoftBrush, SoftKind::Brush, 64> brushes_;
  HandleTable<SoftFontObject, SoftKind::Font, 32> fonts_;
  HandleTable<SoftCursorObject, SoftKind::Cursor, 16> cursors_;
  HandleTable<SoftLock, SoftKind::Lock, 16> locks_;
  HandleTable<SoftWorker, SoftKind::Thread, 16> threads_;
  HandleTable<ShownMenu, SoftKind::Menu, 8> menuTable_;  // menus being built
  bool promptOpen_ = false;  // input goes to the open menu or dialog
  int promptAnswerTag_ = 0;  // host input after the open prompt's answer waits
  uint64_t stacking_ = 0;    // windows made later lie on top
  Handle stockPen_ = 0, stockFont_ = 0, stockBitmap_ = 0, arrowCursor_ = 0;
  std::deque<QueuedMessage> queue_;
  Size screen_{1024, 768};
  WindowHandle focus_ = 0;
  Point cursor_;
  bool confined_ = false;
  WindowHandle capture_ = 0;  // takes the mouse messages wherever the cursor is
  Rect confinement_;
  int cursorCount_ = 0;
  CursorHandle currentCursor_ = 0;
  bool keys_[256] = {};
  std::string moduleFileName_;
  std::deque<Input> inputs_;
  int lastInputTag_ = 0;
  WindowHandle moving_ = 0;  // the window the move gesture drags
  bool keepWindowsInPlace_ = false;
  Point moveGrip_;           // cursor minus the moving window's top-left

  // Shared with the worker threads, which may outlive a closed handle.
  std::shared_ptr<SoftClock> clock_ = std::make_shared<SoftClock>();
};

}  // namespace kv::platform
