// The real window system: one call per operation. Our message constants are
// mapped to the window system's in both directions here, and every window
// class gets a small trampoline that hands its procedure our constants.
#pragma once

#include "platform/platform.h"
#include "platform/win32/Win32Api.h"

namespace kv::platform {

// The window system's message for one of ours; registered numbers pass as they are.
UINT ToWin32Message(uint32_t message);
// Ours for the window system's; kMsgOther when we have no constant for it.
uint32_t FromWin32Message(UINT message);
// The module's instance handle, kept by the library's entry point when the
// process attaches; resources, window classes and the module's file name
// are found through it.
void KeepModuleInstance(HINSTANCE instance);
// Gives null before KeepModuleInstance has run, so loading resources by name has to wait until
// then.
HINSTANCE ModuleInstance();

class Win32Platform : public Platform {
 public:
  uint32_t RegisterMessage(const char* name) override;
  // Takes one of our constants or a registered number, and returns the receiving procedure's
  // answer once it has handled the message.
  std::intptr_t SendMessage(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
  // kMsgOther as kind asks for any message, not just unmapped ones. Does not wait: with nothing
  // queued it returns false and leaves out untouched.
  bool TakeMessage(WindowHandle window, uint32_t kind, QueuedMessage& out) override;
  // Needs the message as TakeMessage filled it in. The real number is read from backend and not
  // from message, so changing message alone does not alter what is dispatched.
  void DispatchTakenMessage(const QueuedMessage& message) override;
  // False means the time ran out. True removes nothing from the queue, so TakeMessage has to
  // follow.
  bool WaitForMessage(uint32_t timeoutMs) override;
  // Returns at once; the quit shows up later as kMsgQuit from TakeMessage.
  void PostQuit(int exitCode) override;
  void ShowWarningBox(const char* caption, const char* text) override;

  MenuHandle CreatePopupMenu() override;
  bool AppendMenuItem(MenuHandle menu, uint32_t command, const char* text, uint32_t flags) override;
  bool AppendMenuSeparator(MenuHandle menu) override;
  void SetMenuDefaultItem(MenuHandle menu, int position) override;
  // Blocks while the menu is open and returns the chosen command. Zero means nothing was chosen,
  // so no item should carry command 0.
  uint32_t TrackPopupMenu(MenuHandle menu, Point screen, bool rightButton, WindowHandle owner) override;
  void DestroyMenu(MenuHandle menu) override;
  // On success the path and filterIndex in dialog hold the user's choice. False covers a cancelled
  // dialog as well as one that failed.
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

  // Paired with DeleteMemoryContext.
  ContextHandle CreateMemoryContext(ContextHandle compatible) override;
  void DeleteMemoryContext(ContextHandle context) override;
  Handle SelectObject(ContextHandle context, Handle object) override;
  // Serves pens, brushes, fonts and bitmaps alike. An object must not be selected into a context
  // when it is deleted.
  void DeleteObject(Handle object) override;
  void Blit(ContextHandle target, int x, int y, int width, int height, ContextHandle source,
            int sourceX, int sourceY, RasterOp op) override;
  PenHandle CreatePen(Color color) override;
  BrushHandle CreateSolidBrush(Color color) override;
  void FillRect(ContextHandle context, const Rect& rect, BrushHandle brush) override;
  void MoveTo(ContextHandle context, int x, int y) override;
  void LineTo(ContextHandle context, int x, int y) override;
  void SetPixel(ContextHandle context, int x, int y, Color color) override;

  // A positive height asks for a cell height and a negative one for a character height; zero lets
  // the window system choose.
  FontHandle CreateTextFont(const char* face, int height, int weight) override;
  // Returns the previous colour, so a caller can put it back.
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
  // The result is 32 bits wide and can wrap. An unsigned difference of two readings survives one
  // wrap: 0x10 minus 0xFFFFFFF0 is 0x20.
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
};

}  // namespace kv::platform
