// Window classes, popup windows, painting, cursor and keys.
#include <cstring>

#include "platform/win32/Win32Platform.h"

namespace kv::platform {
namespace {

// One trampoline is instantiated per slot, so the list in kTrampolines must grow with this number;
// a slot without an entry would register a null window procedure.
constexpr int kClassSlots = 8;
// Indexed by class slot, with null marking a free one. A Win32 callback carries no class pointer,
// so Trampoline<n> finds its procedure by its own template number n.
WindowProc procedures[kClassSlots];

// The window system calls these; each hands its class's procedure our
// constants and leaves every other message to the default procedure.
// The creator's data pointer rides in the window's user data from the first
// message on.
template <int kSlot>
LRESULT CALLBACK Trampoline(HWND window, UINT message, WPARAM w, LPARAM l) {
  // The message is only tapped here and still goes on below, because its answer decides whether
  // the window's creation continues.
  if (message == WM_NCCREATE)
    SetWindowLongPtrA(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTA*>(l)->lpCreateParams));
  const uint32_t ours = FromWin32Message(message);
  const WindowProc proc = procedures[kSlot];
  if (ours == kMsgOther || proc == nullptr) return DefWindowProcA(window, message, w, l);
  void* data = reinterpret_cast<void*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return proc(data, reinterpret_cast<WindowHandle>(window), ours, w, l);
}

constexpr WNDPROC kTrampolines[kClassSlots] = {Trampoline<0>, Trampoline<1>, Trampoline<2>,
                                               Trampoline<3>, Trampoline<4>, Trampoline<5>,
                                               Trampoline<6>, Trampoline<7>};

HWND Hwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }

// Topmost is an extended style in Win32, so it is not mapped here; CreatePopupWindow passes it
// separately.
DWORD StylesOf(uint32_t styles) {
  DWORD s = 0;
  if (styles & kWindowPopup) s |= WS_POPUP;
  if (styles & kWindowCaption) s |= WS_CAPTION;
  if (styles & kWindowSystemMenu) s |= WS_SYSMENU;
  if (styles & kWindowClipChildren) s |= WS_CLIPCHILDREN;
  if (styles & kWindowClipSiblings) s |= WS_CLIPSIBLINGS;
  if (styles & kWindowVisible) s |= WS_VISIBLE;
  return s;
}

Rect FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

// Takes the first free slot and registers the class with that slot's trampoline. A slot stays
// taken after success, so a ninth class is refused. A null procedure is refused too, since it
// would leave the slot looking free.
bool Win32Platform::RegisterWindowClass(const WindowClass& c) {
  int slot = 0;
  while (slot < kClassSlots && procedures[slot] != nullptr) ++slot;
  if (slot == kClassSlots || c.procedure == nullptr) return false;
  WNDCLASSA wc{};
  if (c.styles & kClassOwnContext) wc.style |= CS_OWNDC;
  if (c.styles & kClassByteAlignedClient) wc.style |= CS_BYTEALIGNCLIENT;
  if (c.styles & kClassSaveBits) wc.style |= CS_SAVEBITS;
  wc.lpfnWndProc = kTrampolines[slot];
  // Extra window memory is counted in bytes. WindowWord and SetWindowWord use the same factor of
  // 4, so the three must change together.
  wc.cbWndExtra = c.windowWords * 4;
  wc.hInstance = ModuleInstance();
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(
      GetStockObject(c.background == ClassBackground::White ? WHITE_BRUSH : DKGRAY_BRUSH));
  wc.lpszClassName = c.name;
  procedures[slot] = c.procedure;
  if (RegisterClassA(&wc) != 0) return true;
  // A failed registration, such as a name already in use, gives the slot back.
  procedures[slot] = nullptr;
  return false;
}

// The class must be registered first. The window procedure already runs inside CreateWindowExA,
// with d.data as its data pointer, so that object must be ready before the call and before the
// handle is known. Returns 0 when creation fails.
WindowHandle Win32Platform::CreatePopupWindow(const WindowDescription& d) {
  const HWND window = CreateWindowExA(
      (d.styles & kWindowTopmost) ? WS_EX_TOPMOST : 0, d.className, d.title, StylesOf(d.styles),
      d.left, d.top, d.width, d.height, Hwnd(d.owner), nullptr, ModuleInstance(), d.data);
  return reinterpret_cast<WindowHandle>(window);
}

void Win32Platform::DestroyWindow(WindowHandle window) { ::DestroyWindow(Hwnd(window)); }

void Win32Platform::ShowWindow(WindowHandle window, bool show) {
  ::ShowWindow(Hwnd(window), show ? SW_SHOW : SW_HIDE);
}

void Win32Platform::UpdateWindow(WindowHandle window) { ::UpdateWindow(Hwnd(window)); }

void Win32Platform::InvalidateRect(WindowHandle window, const Rect* rect, bool erase) {
  RECT r;
  // A null rect marks the whole client area; r then stays unset and is not passed on.
  if (rect != nullptr) r = {rect->left, rect->top, rect->right, rect->bottom};
  ::InvalidateRect(Hwnd(window), rect != nullptr ? &r : nullptr, erase);
}

void Win32Platform::SetFocus(WindowHandle window) { ::SetFocus(Hwnd(window)); }

// The index counts 32-bit words, so index 2 reads bytes 8 to 11. It must be below the windowWords
// the class was registered with, and a word is too small for a 64-bit pointer.
int32_t Win32Platform::WindowWord(WindowHandle window, int index) {
  return GetWindowLongA(Hwnd(window), index * 4);
}

void Win32Platform::SetWindowWord(WindowHandle window, int index, int32_t value) {
  SetWindowLongA(Hwnd(window), index * 4, value);
}

Rect Win32Platform::WindowScreenRect(WindowHandle window) {
  RECT r{};
  GetWindowRect(Hwnd(window), &r);
  return FromRect(r);
}

Rect Win32Platform::ClientRect(WindowHandle window) {
  RECT r{};
  GetClientRect(Hwnd(window), &r);
  return FromRect(r);
}

Point Win32Platform::ClientToScreen(WindowHandle window, Point client) {
  POINT p{client.x, client.y};
  ::ClientToScreen(Hwnd(window), &p);
  return {p.x, p.y};
}

Point Win32Platform::ScreenToClient(WindowHandle window, Point screen) {
  POINT p{screen.x, screen.y};
  ::ScreenToClient(Hwnd(window), &p);
  return {p.x, p.y};
}

// Takes the message in our numbering and turns it back into the Win32 one; w and l pass through
// unchanged.
std::intptr_t Win32Platform::DefaultWindowProc(WindowHandle window, uint32_t message,
                                               std::uintptr_t w, std::intptr_t l) {
  return DefWindowProcA(Hwnd(window), ToWin32Message(message), w, l);
}

// Each call needs a matching EndPaint with the same state. The PAINTSTRUCT travels in
// state.backend as raw bytes, and the assertion stops the build if that buffer is too small for
// it.
void Win32Platform::BeginPaint(WindowHandle window, PaintState& state) {
  static_assert(sizeof(PAINTSTRUCT) <= sizeof(state.backend));
  PAINTSTRUCT paint{};
  state.context = reinterpret_cast<ContextHandle>(::BeginPaint(Hwnd(window), &paint));
  state.update = FromRect(paint.rcPaint);
  std::memcpy(state.backend, &paint, sizeof paint);
}

void Win32Platform::EndPaint(WindowHandle window, const PaintState& state) {
  PAINTSTRUCT paint;
  // Windows wants back the values BeginPaint filled in, so state.backend must not be altered in
  // between.
  std::memcpy(&paint, state.backend, sizeof paint);
  ::EndPaint(Hwnd(window), &paint);
}

// Each context obtained here has to go back through ReleaseWindowContext, on the same thread.
ContextHandle Win32Platform::GetWindowContext(WindowHandle window) {
  return reinterpret_cast<ContextHandle>(GetDC(Hwnd(window)));
}

void Win32Platform::ReleaseWindowContext(WindowHandle window, ContextHandle context) {
  ReleaseDC(Hwnd(window), reinterpret_cast<HDC>(context));
}

CursorHandle Win32Platform::ArrowCursor() {
  return reinterpret_cast<CursorHandle>(LoadCursorA(nullptr, IDC_ARROW));
}

void Win32Platform::SetCursor(CursorHandle cursor) { ::SetCursor(reinterpret_cast<HCURSOR>(cursor)); }

// Windows keeps a counter and shows the cursor while it is 0 or more; the new count is returned.
// From 0, hiding twice gives -2, and it takes two shows to bring the cursor back.
int Win32Platform::ShowCursor(bool show) { return ::ShowCursor(show); }

Point Win32Platform::CursorPosition() {
  POINT p{};
  GetCursorPos(&p);
  return {p.x, p.y};
}

void Win32Platform::SetCursorPosition(Point screen) { SetCursorPos(screen.x, screen.y); }

// Screen coordinates; null lets the cursor move freely again.
void Win32Platform::ConfineCursor(const Rect* rect) {
  if (rect == nullptr) {
    ClipCursor(nullptr);
    return;
  }
  const RECT r{rect->left, rect->top, rect->right, rect->bottom};
  ClipCursor(&r);
}

bool Win32Platform::AsyncKeyDown(int virtualKey) {
  // The top bit tells that the key is down now. The low bit, a press since an earlier query, is
  // masked out.
  return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

void Win32Platform::CaptureMouse(WindowHandle window) { SetCapture(reinterpret_cast<HWND>(window)); }

void Win32Platform::ReleaseMouseCapture() { ReleaseCapture(); }

// The size of the primary monitor, not of the whole desktop.
Size Win32Platform::ScreenSize() {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace kv::platform
