// The window-system interface the module uses.
//
// The module never calls a window system directly: it calls this interface,
// shaped by what the equaliser needs. Two backends implement it: win32/ (thin,
// one real call per operation, the only backend in the DLL) and soft/ (a
// deterministic software window system used by the Linux build, kvhost and
// the tests). Handles are opaque machine words; 0 is the null handle, and
// every operation accepts a null or stale handle and then does nothing.
//
// Conventions shared by both backends:
// - Colours are 0x00BBGGRR.
// - A Rect given to FillRect, InvalidateRect and DrawTextInRect excludes its
//   right column and bottom row, as the window system's own rectangles do.
// - Window procedures receive the message constants below, with parameters
//   packed as the window system packs them: a mouse position in client
//   coordinates, x in the low and y in the high 16 bits of l; a wheel delta
//   in the signed high 16 bits of w; a key's virtual key code in w.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv::platform {

using Handle = std::uintptr_t;
using WindowHandle = Handle;
using ContextHandle = Handle;  // a device context: a window's or a memory one
using BitmapHandle = Handle;
using PenHandle = Handle;
using BrushHandle = Handle;
using FontHandle = Handle;
using CursorHandle = Handle;
using LockHandle = Handle;
using ThreadHandle = Handle;
using MenuHandle = Handle;
using Color = uint32_t;

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct Point {
  int x = 0, y = 0;
};

struct Size {
  int width = 0, height = 0;
};

// data: the pointer the window was created with (WindowDescription::data),
// so one procedure can serve windows of several owners.
using WindowProc = std::intptr_t (*)(void* data, WindowHandle window, uint32_t message, std::uintptr_t w,
                                     std::intptr_t l);
// A worker thread's procedure; its result becomes the thread's exit code.
using ThreadProc = uint32_t (*)(void* argument);

// Messages a window procedure or the message queue can deliver. Registered
// message numbers lie in 0xC000..0xFFFF and never collide with these.
enum WindowMessage : uint32_t {
  kMsgOther = 0,  // a message of the window system that has no constant here
  kMsgDestroy,
  kMsgPaint,
  kMsgClose,
  kMsgSetCursor,
  kMsgNonClientLeftButtonDown,  // w: the hit area (kHitCaption), l: screen x, y
  kMsgKeyDown,
  kMsgSystemKeyDown,
  kMsgMouseMove,
  kMsgLeftButtonDown,
  kMsgLeftButtonUp,
  kMsgLeftButtonDoubleClick,
  kMsgRightButtonDown,
  kMsgRightButtonUp,
  kMsgRightButtonDoubleClick,
  kMsgMiddleButtonDown,
  kMsgMiddleButtonUp,
  kMsgMiddleButtonDoubleClick,
  kMsgMouseWheel,
  kMsgQuit,  // the thread's message loop is asked to end; w: the exit code
};

constexpr std::uintptr_t kHitCaption = 2;

// A message taken from the calling thread's queue. The backend words keep
// what dispatching needs.
struct QueuedMessage {
  WindowHandle window = 0;
  uint32_t message = kMsgOther;
  std::uintptr_t w = 0;
  std::intptr_t l = 0;
  bool input = false;  // mouse or keyboard input, whatever its constant
  uint32_t backend[4] = {};
};

// A mouse message's client position, each half of l taken as unsigned 16 bits.
inline Point MousePosition(std::intptr_t l) {
  return {static_cast<int>(static_cast<uint32_t>(l) & 0xFFFF),
          static_cast<int>(static_cast<uint32_t>(l) >> 16 & 0xFFFF)};
}
inline std::intptr_t PackPosition(Point p) {
  return static_cast<std::intptr_t>((static_cast<uint32_t>(p.y) & 0xFFFF) << 16 |
                                    (static_cast<uint32_t>(p.x) & 0xFFFF));
}
// A wheel message's delta: the signed high half of w, 120 per notch.
inline int WheelDelta(std::uintptr_t w) { return static_cast<int16_t>(static_cast<uint32_t>(w) >> 16 & 0xFFFF); }

// Styles of a window class.
enum ClassStyle : uint32_t {
  kClassOwnContext = 1u << 0,         // one device context for the window's life
  kClassByteAlignedClient = 1u << 1,  // client area starts on a byte boundary
  kClassSaveBits = 1u << 2,           // the system keeps what the window covers
};

enum class ClassBackground { White, DarkGrey };

struct WindowClass {
  const char* name = nullptr;
  uint32_t styles = 0;     // ClassStyle bits
  int windowWords = 0;     // 32-bit words of extra storage per window, 0..4
  WindowProc procedure = nullptr;
  ClassBackground background = ClassBackground::White;
  // Every class uses the standard arrow cursor and has no icon and no menu.
};

enum WindowStyle : uint32_t {
  kWindowPopup = 1u << 0,
  kWindowCaption = 1u << 1,  // title bar with a thin frame
  kWindowSystemMenu = 1u << 2,
  kWindowClipChildren = 1u << 3,
  kWindowClipSiblings = 1u << 4,
  kWindowVisible = 1u << 5,
  kWindowTopmost = 1u << 6,
};

struct WindowDescription {
  const char* className = nullptr;
  const char* title = "";
  uint32_t styles = 0;  // WindowStyle bits
  int left = 0, top = 0, width = 0, height = 0;  // screen coordinates
  WindowHandle owner = 0;
  void* data = nullptr;  // handed to the window procedure with every message
};

// What BeginPaint hands out and EndPaint takes back. The backend words hold
// the window system's own paint record.
struct PaintState {
  ContextHandle context = 0;
  Rect update;  // client area to repaint
  uint32_t backend[20] = {};
};

enum class RasterOp {
  SourceCopy,  // destination = source
  SourcePaint, // destination = destination OR source, colour bit by colour bit
  Blackness,   // destination = black; the source is not read
};

enum TextFormat : uint32_t {
  kTextLeft = 0,
  kTextCenter = 1u << 0,
  kTextRight = 1u << 1,
  kTextVerticalCenter = 1u << 2,  // with kTextSingleLine only
  kTextSingleLine = 1u << 3,
  kTextWordBreak = 1u << 4,  // break lines at spaces where they are wider than the rectangle
  // Text is always drawn as given (no '&' prefixes) and clipped to the rectangle.
};

// How a menu item looks.
enum MenuItemFlags : uint32_t {
  kMenuChecked = 1u << 0,
  kMenuNewColumn = 1u << 1,  // the item starts a new column, set off by a bar
};

// An open or save file dialog. filters: pairs of zero-terminated texts (the
// name shown, then its pattern such as "*.kvq"), ended by an empty text.
struct FileDialog {
  const char* filters = nullptr;
  int filterIndex = 1;                      // from 1; the filter chosen comes back here
  const char* defaultExtension = nullptr;   // without the dot; added to a name typed without one
  const char* initialFolder = nullptr;
  char* path = nullptr;                     // in: the name proposed ("" for none); out: the file chosen
  int pathSize = 0;
};

// Longest time WaitForMessage accepts: waits until a message comes.
constexpr uint32_t kWaitForever = 0xFFFFFFFF;

constexpr uint32_t kThreadStillActive = 259;
constexpr int kVirtualKeyShift = 16;
constexpr int kVirtualKeyControl = 17;

class Platform {
 public:
  virtual ~Platform() = default;

  // --- Messages -----------------------------------------------------------
  // The window system's number for a message name; the same name always
  // gives the same number.
  virtual uint32_t RegisterMessage(const char* name) = 0;
  // Synchronous send: returns when the receiving window has handled it.
  // message is a registered number or one of the Message constants.
  virtual std::intptr_t SendMessage(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam) = 0;
  // Removes the oldest pending message of the calling thread's queue, for
  // window (0: any window) and of one kind (kMsgOther: any kind) without
  // waiting; false when there is none.
  virtual bool TakeMessage(WindowHandle window, uint32_t kind, QueuedMessage& out) = 0;
  // Delivers a taken message to its window procedure.
  virtual void DispatchTakenMessage(const QueuedMessage& message) = 0;
  // Waits until the calling thread's queue holds a message, for at most
  // timeout milliseconds (kWaitForever: no limit); false when the time ran
  // out, or when no message can ever come (the soft desktop once its
  // scripted input is used up).
  virtual bool WaitForMessage(uint32_t timeoutMs) = 0;
  // Asks the calling thread's message loop to end (kMsgQuit).
  virtual void PostQuit(int exitCode) = 0;

  // --- Boxes ----------------------------------------------------------------
  // A task-modal, topmost warning box with no owner window; returns when the
  // user has dismissed it.
  virtual void ShowWarningBox(const char* caption, const char* text) = 0;

  // --- Popup menus ------------------------------------------------------------
  // A menu built item by item; 0 when none could be made.
  virtual MenuHandle CreatePopupMenu() = 0;
  // A text item that returns `command` when chosen; flags: MenuItemFlags.
  virtual bool AppendMenuItem(MenuHandle menu, uint32_t command, const char* text, uint32_t flags) = 0;
  virtual bool AppendMenuSeparator(MenuHandle menu) = 0;
  // The item at position (from 0, separators counted) shows in bold.
  virtual void SetMenuDefaultItem(MenuHandle menu, int position) = 0;
  // Shows the menu with its top-left corner at a screen point, owned by
  // `owner`, until the user chooses or dismisses it; sends the owner no
  // command messages. rightButton: the right button chooses too. Returns the
  // command chosen, 0 for none.
  virtual uint32_t TrackPopupMenu(MenuHandle menu, Point screen, bool rightButton, WindowHandle owner) = 0;
  virtual void DestroyMenu(MenuHandle menu) = 0;

  // --- File dialogs and the shell -----------------------------------------------
  // Modal dialogs owned by `owner`; true with dialog.path filled when the
  // user chose a file, false when cancelled.
  virtual bool ChooseFileToOpen(WindowHandle owner, FileDialog& dialog) = 0;
  virtual bool ChooseFileToSave(WindowHandle owner, FileDialog& dialog) = 0;
  // Opens a document with the program the system associates with it, shown
  // normally; nothing is reported when that fails.
  virtual void OpenDocument(WindowHandle owner, const char* path) = 0;

  // --- Windows --------------------------------------------------------------
  // false when the class could not be registered (the name is taken).
  virtual bool RegisterWindowClass(const WindowClass& windowClass) = 0;
  // 0 when the window could not be created.
  virtual WindowHandle CreatePopupWindow(const WindowDescription& description) = 0;
  // Sends kMsgDestroy; windows owned by this one are destroyed first.
  virtual void DestroyWindow(WindowHandle window) = 0;
  virtual void ShowWindow(WindowHandle window, bool show) = 0;
  // Paints now (a kMsgPaint sent to the procedure) when part of the window is invalid.
  virtual void UpdateWindow(WindowHandle window) = 0;
  // rect 0: the whole client area. erase: fill with the class background
  // when painting begins.
  virtual void InvalidateRect(WindowHandle window, const Rect* rect, bool erase) = 0;
  virtual void SetFocus(WindowHandle window) = 0;
  // The extra 32-bit words of a window, index 0..windowWords-1.
  virtual int32_t WindowWord(WindowHandle window, int index) = 0;
  virtual void SetWindowWord(WindowHandle window, int index, int32_t value) = 0;
  // The window's outer rectangle in screen coordinates.
  virtual Rect WindowScreenRect(WindowHandle window) = 0;
  // 0, 0, client width, client height.
  virtual Rect ClientRect(WindowHandle window) = 0;
  virtual Point ClientToScreen(WindowHandle window, Point client) = 0;
  virtual Point ScreenToClient(WindowHandle window, Point screen) = 0;
  // The default handling of a message the procedure does not handle itself.
  virtual std::intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, std::uintptr_t w,
                                          std::intptr_t l) = 0;

  // --- Painting ---------------------------------------------------------------
  // Inside a kMsgPaint: validates the window and fills state.context.
  virtual void BeginPaint(WindowHandle window, PaintState& state) = 0;
  virtual void EndPaint(WindowHandle window, const PaintState& state) = 0;
  // For a class with kClassOwnContext, always the window's own context, and
  // releasing it does nothing.
  virtual ContextHandle GetWindowContext(WindowHandle window) = 0;
  virtual void ReleaseWindowContext(WindowHandle window, ContextHandle context) = 0;

  // --- Drawing ----------------------------------------------------------------
  virtual ContextHandle CreateMemoryContext(ContextHandle compatible) = 0;
  virtual void DeleteMemoryContext(ContextHandle context) = 0;
  // Selects a bitmap (memory contexts only), pen or font; returns the object
  // it replaces, 0 when it failed (a bitmap can be selected into one memory
  // context at a time).
  virtual Handle SelectObject(ContextHandle context, Handle object) = 0;
  // Deletes a bitmap, pen, brush or font.
  virtual void DeleteObject(Handle object) = 0;
  // Copies width x height pixels; parts outside either surface are left alone.
  virtual void Blit(ContextHandle target, int x, int y, int width, int height,
                    ContextHandle source, int sourceX, int sourceY, RasterOp op) = 0;
  // A solid pen one pixel wide.
  virtual PenHandle CreatePen(Color color) = 0;
  virtual BrushHandle CreateSolidBrush(Color color) = 0;
  virtual void FillRect(ContextHandle context, const Rect& rect, BrushHandle brush) = 0;
  // Lines with the selected pen from the current position; the end point is
  // not drawn and becomes the current position.
  virtual void MoveTo(ContextHandle context, int x, int y) = 0;
  virtual void LineTo(ContextHandle context, int x, int y) = 0;
  virtual void SetPixel(ContextHandle context, int x, int y, Color color) = 0;

  // --- Text -------------------------------------------------------------------
  // height > 0: the cell height in pixels; height < 0: the character height.
  // Upright, plain, ANSI characters, proof quality.
  virtual FontHandle CreateTextFont(const char* face, int height, int weight) = 0;
  virtual Color SetTextColor(ContextHandle context, Color color) = 0;
  virtual void SetTransparentBackground(ContextHandle context) = 0;
  virtual void DrawTextInRect(ContextHandle context, const char* text, const Rect& rect,
                              uint32_t format) = 0;

  // --- Resources ----------------------------------------------------------------
  // Bitmaps and cursors of the module's resources, by name, ignoring case.
  virtual BitmapHandle LoadBitmapResource(const char* name) = 0;
  virtual Size BitmapSize(BitmapHandle bitmap) = 0;
  virtual CursorHandle LoadCursorResource(const char* name) = 0;
  virtual void DestroyCursor(CursorHandle cursor) = 0;

  // --- Cursor and keys ------------------------------------------------------------
  virtual CursorHandle ArrowCursor() = 0;
  virtual void SetCursor(CursorHandle cursor) = 0;
  // show: +1 to the display count, else -1; the cursor shows while it is >= 0.
  // Returns the new count.
  virtual int ShowCursor(bool show) = 0;
  virtual Point CursorPosition() = 0;
  virtual void SetCursorPosition(Point screen) = 0;
  // Keeps the cursor inside rect (screen coordinates, right and bottom
  // excluded); 0 releases it.
  virtual void ConfineCursor(const Rect* rect) = 0;
  // The key's state at this moment, not at the time of the current message.
  virtual bool AsyncKeyDown(int virtualKey) = 0;
  // Mouse messages go to window wherever the cursor is, positions in its
  // client coordinates, until the capture is released.
  virtual void CaptureMouse(WindowHandle window) = 0;
  virtual void ReleaseMouseCapture() = 0;

  // --- System -------------------------------------------------------------------
  virtual Size ScreenSize() = 0;
  // The module's full file name into buffer (always terminated); its length.
  virtual int ModuleFileName(char* buffer, int size) = 0;
  // Milliseconds since some start, wrapping at 2^32.
  virtual uint32_t TickCount() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
  // A fixed block from the system's global heap; null when none can be had.
  virtual void* AllocateGlobalBlock(std::size_t bytes) = 0;
  virtual void FreeGlobalBlock(void* block) = 0;

  // One re-entrant lock: its owner thread may take it again.
  virtual LockHandle CreateLock() = 0;
  virtual void DeleteLock(LockHandle lock) = 0;
  virtual void Lock(LockHandle lock) = 0;
  virtual void Unlock(LockHandle lock) = 0;

  // A worker thread at normal priority, created suspended: proc runs after
  // the first resume. The thread suspends itself with SuspendWorkerThread.
  // A resume is never lost: one that arrives while the thread is running is
  // kept, and the thread's next self-suspension returns at once.
  virtual ThreadHandle CreateWorkerThread(ThreadProc proc, void* argument) = 0;
  virtual void ResumeWorkerThread(ThreadHandle thread) = 0;
  // Called by the worker thread itself.
  virtual void SuspendWorkerThread(ThreadHandle thread) = 0;
  // kThreadStillActive until the procedure has returned, then its result.
  virtual uint32_t ThreadExitCode(ThreadHandle thread) = 0;
  // Returns when the procedure has returned. Meanwhile messages that other
  // threads send to the calling thread's windows are handled, so a worker
  // blocked in such a send can still finish.
  virtual void WaitForWorkerEnd(ThreadHandle thread) = 0;
  // Releases the handle; the thread itself is not stopped.
  virtual void CloseThread(ThreadHandle thread) = 0;
};

// The backend the build chose, for the module's exported entry points.
Platform& ModulePlatform();

}  // namespace kv::platform
