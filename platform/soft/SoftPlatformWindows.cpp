// Soft desktop: window classes, popup windows, painting, cursor and keys.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/soft/PngFile.h"
#include "platform/soft/SoftFaults.h"
#include "platform/soft/SoftPlatform.h"

namespace kv::platform {
namespace {

// Runs a desktop held in memory: each window has its own bitmap for its client area, and callers
// reach windows, contexts and cursors through handles. A class is registered first, since creating
// a window looks it up by name. Invalid areas then gather in the window until a paint message
// leads to BeginPaint, which hands them over and clears them, and EndPaint, which gives the
// context back. Shared state is guarded by objectLock_, and UpdateWindow and DestroyWindow let go
// of their own hold before they call a window procedure. The inspection calls at the end copy
// state out or compose a picture from the bitmaps.
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kDarkGrey = 0x404040;
// A captioned window's frame: thin borders and a title bar.
constexpr int kFrameWidth = 3;
constexpr int kCaptionHeight = 16;
// No window is placed farther from the screen's origin than this.
constexpr int kFarthestPlace = 1 << 24;

// Ignores case byte by byte. The lengths are compared first, so the loop cannot read past the end
// of b.
bool SameName(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  // The casts matter: tolower is undefined for a negative char other than EOF.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Gives the smallest rectangle around both, which may take in pixels of neither: {0,0,10,10} and
// {20,5,30,8} give {0,0,30,10}. Only a is tested for being empty; InvalidateRect drops an empty b
// before it calls.
Rect Unite(const Rect& a, const Rect& b) {
  if (a.right <= a.left || a.bottom <= a.top) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

// A name already taken in any mix of cases is refused, so NewWindow can match at most one class.
bool SoftPlatform::RegisterWindowClass(const WindowClass& windowClass) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  if (windowClass.name == nullptr || windowClass.procedure == nullptr) return false;
  for (const SoftClass& c : classes_)
    if (SameName(c.name, windowClass.name)) return false;
  // Copying the name and growing the vector can throw, so the class is filled in aside and listed
  // as the last step.
  return MadeOrNull([&] {
    SoftClass c;
    c.name = windowClass.name;
    c.styles = windowClass.styles;
    // This count is the index limit in WindowWord and SetWindowWord. A request for 9 words is kept
    // as 4, and -1 as 0.
    c.windowWords = std::clamp(windowClass.windowWords, 0, 4);
    c.procedure = windowClass.procedure;
    c.background = windowClass.background == ClassBackground::White ? kWhite : kDarkGrey;
    classes_.push_back(c);
    return true;
  });
}

WindowHandle SoftPlatform::CreatePopupWindow(const WindowDescription& d) {
  return MadeOrNull([&] { return NewWindow(d); });
}

// Everything that can run out of memory comes before the window is listed.
WindowHandle SoftPlatform::NewWindow(const WindowDescription& d) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  // The fault is asked about only when a class name was given, because the test stops at a null
  // name.
  if (d.className == nullptr || SoftFaultStrikes(SoftFault::WindowCreation)) return 0;
  const SoftClass* found = nullptr;
  for (const SoftClass& c : classes_)
    if (SameName(c.name, d.className)) found = &c;
  if (found == nullptr) return 0;
  auto w = std::make_unique<SoftWindow>();
  // A copy, because found points into a vector whose elements may move when another class is
  // registered.
  w->windowClass = *found;
  w->title = d.title != nullptr ? d.title : "";
  w->styles = d.styles;
  // Any size and place: a surface too large is refused, and the place kept
  // where screen arithmetic cannot overflow.
  const int width = std::max(d.width, 0), height = std::max(d.height, 0);
  // The outer size is tested, frame included; the client bitmap made below is never larger than
  // that.
  if (!FitsSoftSurface(width, height)) return 0;
  // Only the corner is clamped, and the far edges are worked out from it, so the size survives: a
  // left of 20000000 becomes 16777216 and the width stays as asked.
  const int left = std::clamp(d.left, -kFarthestPlace, kFarthestPlace);
  const int top = std::clamp(d.top, -kFarthestPlace, kFarthestPlace);
  w->screen = {left, top, left + width, top + height};
  if (d.styles & kWindowCaption)
    w->frame = {kFrameWidth, kFrameWidth + kCaptionHeight, kFrameWidth, kFrameWidth};
  w->owner = d.owner;
  w->data = d.data;
  // The number grows with each window, which lets ScreenPixels draw later windows over earlier
  // ones.
  w->stacking = ++stacking_;
  // A captioned window of 200 by 100 has a client area of 194 by 78 (100 - 19 - 3). One smaller
  // than its frame gets 0 instead of a negative size.
  const int clientWidth = std::max(0, width - w->frame.left - w->frame.right);
  const int clientHeight = std::max(0, height - w->frame.top - w->frame.bottom);
  w->pixels = SoftBitmap(clientWidth, clientHeight, w->windowClass.background);
  w->visible = (d.styles & kWindowVisible) != 0;
  // A window created visible starts wholly invalid with an erase due, so its first paint covers
  // everything. A hidden one gets the same from ShowWindow.
  w->invalid = w->erase = w->visible;
  w->update = {0, 0, clientWidth, clientHeight};
  const bool ownContext = (found->styles & kClassOwnContext) != 0;
  const WindowHandle handle = windows_.Add(std::move(w));
  // The context stores the window's handle, so it can only be made once the window is listed. If
  // this yields 0, BeginPaint and GetWindowContext fall back to temporary contexts.
  if (handle != 0 && ownContext) windows_.Find(handle)->ownContext = NewWindowContext(handle, false);
  return handle;
}

// Owned windows go first, then the destroy message is sent while the window is still listed, so
// its procedure can still use the handle. Only after that are the window and what refers to it
// removed.
void SoftPlatform::DestroyWindow(WindowHandle window) {
  if (!ProcedureOf(window)) return;
  // The handles are gathered first and destroyed after the walk, since destroying a window removes
  // it from the table being walked and runs its procedure.
  std::vector<WindowHandle> owned;
  {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    windows_.ForEach([&](Handle h, const SoftWindow& w) {
      if (w.owner == window) owned.push_back(h);
    });
  }
  for (WindowHandle h : owned) DestroyWindow(h);
  // Looked up again, because the procedures of the owned windows have run since the first test and
  // may have destroyed this window too.
  const BoundProcedure proc = ProcedureOf(window);
  if (proc) proc(window, kMsgDestroy, 0, 0);
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  std::unique_ptr<SoftWindow> gone = windows_.Remove(window);
  if (gone == nullptr) return;  // destroyed while handling its own destroy message
  RecordDeletion(window);
  std::vector<ContextHandle> ownContexts;
  // A temporary context still has a holder who will release it, so it is only detached here. The
  // window's own context has no later release and is removed after the walk.
  contexts_.ForEach([&](Handle h, SoftContext& c) {
    if (c.window != window) return;
    if (c.temporary) c.window = 0;  // draws nothing until released
    else ownContexts.push_back(h);
  });
  for (ContextHandle h : ownContexts) contexts_.Remove(h);
  // Messages still waiting for this window are dropped; those for other windows keep their order.
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                              [&](const QueuedMessage& m) { return m.window == window; }),
               queue_.end());
  if (focus_ == window) focus_ = 0;
  if (moving_ == window) moving_ = 0;
  if (capture_ == window) capture_ = 0;
}

// Sends no message: showing marks the whole client area invalid, and the paint comes later. A
// window already in the wanted state is left alone, so showing it twice forces no repaint.
void SoftPlatform::ShowWindow(WindowHandle window, bool show) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  SoftWindow* w = windows_.Find(window);
  if (w == nullptr || w->visible == show) return;
  w->visible = show;
  if (show) {
    w->invalid = w->erase = true;
    w->update = {0, 0, w->pixels.width, w->pixels.height};
  }
}

// Paints at once, returning after the procedure has handled the message. The flags are read in a
// scope of their own so that this hold on the lock ends before the call.
void SoftPlatform::UpdateWindow(WindowHandle window) {
  {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    const SoftWindow* w = windows_.Find(window);
    if (w == nullptr || !w->visible || !w->invalid) return;
  }
  const BoundProcedure proc = ProcedureOf(window);
  proc(window, kMsgPaint, 0, 0);
}

// A null rect means the whole client area. The rectangle is cut to the bitmap, and if nothing
// remains the call changes nothing, not even the erase flag.
void SoftPlatform::InvalidateRect(WindowHandle window, const Rect* rect, bool erase) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  SoftWindow* w = windows_.Find(window);
  if (w == nullptr) return;
  const Rect all{0, 0, w->pixels.width, w->pixels.height};
  Rect r = rect != nullptr ? *rect : all;
  r = {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, all.right),
       std::min(r.bottom, all.bottom)};
  if (r.right <= r.left || r.bottom <= r.top) return;
  // Once a paint has cleared the flag, update still holds the old area, so it is replaced and not
  // joined.
  w->update = w->invalid ? Unite(w->update, r) : r;
  w->invalid = true;
  // An erase once asked for stays due until BeginPaint, and then covers the whole joined area,
  // including parts invalidated without it.
  w->erase = w->erase || erase;
}

// An unknown handle leaves the focus where it was, and no message is sent about the change.
void SoftPlatform::SetFocus(WindowHandle window) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  if (windows_.Find(window) != nullptr) focus_ = window;
}

// A bad handle or index reads as 0, which a caller cannot tell from a stored 0.
int32_t SoftPlatform::WindowWord(WindowHandle window, int index) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftWindow* w = windows_.Find(window);
  if (w == nullptr || index < 0 || index >= w->windowClass.windowWords) return 0;
  return w->words[index];
}

void SoftPlatform::SetWindowWord(WindowHandle window, int index, int32_t value) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  SoftWindow* w = windows_.Find(window);
  if (w == nullptr || index < 0 || index >= w->windowClass.windowWords) return;
  w->words[index] = value;
}

Rect SoftPlatform::WindowScreenRect(WindowHandle window) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftWindow* w = windows_.Find(window);
  return w != nullptr ? w->screen : Rect{};
}

Rect SoftPlatform::ClientRect(WindowHandle window) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftWindow* w = windows_.Find(window);
  return w != nullptr ? Rect{0, 0, w->pixels.width, w->pixels.height} : Rect{};
}

// With the window at (100, 50) and a caption frame of 3 and 19, client (0, 0) is screen (103, 69).
// For an unknown window the point comes back unchanged.
Point SoftPlatform::ClientToScreen(WindowHandle window, Point client) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftWindow* w = windows_.Find(window);
  if (w == nullptr) return client;
  return {client.x + w->screen.left + w->frame.left, client.y + w->screen.top + w->frame.top};
}

Point SoftPlatform::ScreenToClient(WindowHandle window, Point screen) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftWindow* w = windows_.Find(window);
  if (w == nullptr) return screen;
  return {screen.x - w->screen.left - w->frame.left, screen.y - w->screen.top - w->frame.top};
}

std::intptr_t SoftPlatform::DefaultWindowProc(WindowHandle window, uint32_t message,
                                              std::uintptr_t w, std::intptr_t) {
  switch (message) {
    case kMsgNonClientLeftButtonDown:
      if (w == kHitCaption) BeginWindowMove(window);
      return 0;
    // The empty paint has a purpose: BeginPaint erases and clears the invalid flag, without which
    // the window would still count as needing a paint.
    case kMsgPaint: {
      PaintState state;
      BeginPaint(window, state);
      EndPaint(window, state);
      return 0;
    }
    case kMsgClose:
      DestroyWindow(window);
      return 0;
    case kMsgSetCursor:
      SetCursor(arrowCursor_);
      return 1;
    default:
      return 0;
  }
}

// The temporary flag decides who removes the context: ReleaseWindowContext for a temporary one,
// DestroyWindow for a window's own.
ContextHandle SoftPlatform::NewWindowContext(WindowHandle window, bool temporary) {
  return MadeOrNull([&] {
    auto c = std::make_unique<SoftContext>();
    c->window = window;
    c->temporary = temporary;
    c->pen = stockPen_;
    c->font = stockFont_;
    return contexts_.Add(std::move(c));
  });
}

void SoftPlatform::BeginPaint(WindowHandle window, PaintState& state) {
  state = PaintState{};
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  SoftWindow* w = windows_.Find(window);
  if (w == nullptr) return;
  // Copied out before the flags are cleared below; a window that was not invalid reports an empty
  // area.
  state.update = w->invalid ? w->update : Rect{};
  if (w->invalid && w->erase) w->pixels.FillRect(w->update, w->windowClass.background);
  // Cleared here and not in EndPaint, so an area invalidated during the painting stays marked for
  // the next paint.
  w->invalid = w->erase = false;
  state.context = w->ownContext != 0 ? w->ownContext : NewWindowContext(window, true);
}

void SoftPlatform::EndPaint(WindowHandle window, const PaintState& state) {
  ReleaseWindowContext(window, state.context);
}

ContextHandle SoftPlatform::GetWindowContext(WindowHandle window) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftWindow* w = windows_.Find(window);
  if (w == nullptr) return 0;
  return w->ownContext != 0 ? w->ownContext : NewWindowContext(window, true);
}

// Can be called for either kind of context: a window's own one stays, and an unknown handle is
// ignored.
void SoftPlatform::ReleaseWindowContext(WindowHandle, ContextHandle context) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftContext* c = contexts_.Find(context);
  if (c != nullptr && c->temporary) contexts_.Remove(context);
}

// --- Cursor and keys ----------------------------------------------------------

CursorHandle SoftPlatform::ArrowCursor() { return arrowCursor_; }

void SoftPlatform::SetCursor(CursorHandle cursor) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  currentCursor_ = cursors_.Find(cursor) != nullptr ? cursor : 0;
}

// A count and not a switch: two hides need two shows to get back to the same value. The new count
// is returned.
int SoftPlatform::ShowCursor(bool show) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  return cursorCount_ += show ? 1 : -1;
}

// Right and bottom are exclusive, so on a screen 640 wide an x of 700 becomes 639. The inner max
// keeps the upper bound from falling below the lower, which std::clamp forbids; an empty limit
// thus yields its top-left corner. It takes no lock itself, as its callers here hold it.
Point SoftPlatform::Clamped(Point p) const {
  Rect limit{0, 0, screen_.width, screen_.height};
  if (confined_) limit = confinement_;
  return {std::clamp(p.x, limit.left, std::max(limit.left, limit.right - 1)),
          std::clamp(p.y, limit.top, std::max(limit.top, limit.bottom - 1))};
}

Point SoftPlatform::CursorPosition() {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  return cursor_;
}

void SoftPlatform::SetCursorPosition(Point screen) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  cursor_ = Clamped(screen);
}

// The rectangle is cut to the screen and the cursor moved inside at once. Null lifts the limit and
// leaves the cursor where it is.
void SoftPlatform::ConfineCursor(const Rect* rect) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  confined_ = rect != nullptr;
  if (confined_) {
    confinement_ = {std::max(rect->left, 0), std::max(rect->top, 0),
                    std::min(rect->right, screen_.width), std::min(rect->bottom, screen_.height)};
    cursor_ = Clamped(cursor_);
  }
}

void SoftPlatform::CaptureMouse(WindowHandle window) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  if (windows_.Find(window) != nullptr) capture_ = window;
}

void SoftPlatform::ReleaseMouseCapture() {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  capture_ = 0;
}

WindowHandle SoftPlatform::MouseCapture() const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  return capture_;
}

bool SoftPlatform::AsyncKeyDown(int virtualKey) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  return virtualKey >= 0 && virtualKey < 256 && keys_[virtualKey];
}

void SoftPlatform::SetKeyDown(int virtualKey, bool down) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  if (virtualKey >= 0 && virtualKey < 256) keys_[virtualKey] = down;
}

Size SoftPlatform::ScreenSize() {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  return screen_;
}

// The cursor is clamped again because a smaller screen may leave it outside.
void SoftPlatform::SetScreenSize(Size size) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  screen_ = size;
  cursor_ = Clamped(cursor_);
}

// --- Inspection -------------------------------------------------------------------

std::vector<WindowHandle> SoftPlatform::Windows() const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  std::vector<WindowHandle> all;
  windows_.ForEach([&](Handle h, const SoftWindow&) { all.push_back(h); });
  return all;
}

// On false, state is left untouched.
bool SoftPlatform::DescribeWindow(WindowHandle window, WindowState& state) const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftWindow* w = windows_.Find(window);
  if (w == nullptr) return false;
  state = {w->windowClass.name, w->title, w->styles, w->screen, w->owner,
           w->visible, focus_ == window, w->invalid};
  return true;
}

// Returns a copy, so the caller can read the pixels after the lock is released.
SoftBitmap SoftPlatform::WindowPixels(WindowHandle window) const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftWindow* w = windows_.Find(window);
  return w != nullptr ? w->pixels : SoftBitmap();
}

bool SoftPlatform::WriteWindowPng(WindowHandle window, const char* path) const {
  return WritePng(WindowPixels(window), path);
}

// Shows the given window, even when hidden, with the visible windows it owns directly; windows
// owned by those are not followed.
SoftBitmap SoftPlatform::ScreenPixels(WindowHandle window) const {
  constexpr Color kDesktop = 0x808080, kBorder = 0xC0C0C0, kCaption = 0x800000, kTitle = 0xFFFFFF;
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftWindow* base = windows_.Find(window);
  if (base == nullptr) return SoftBitmap();
  std::vector<const SoftWindow*> shown{base};
  Rect area = base->screen;
  windows_.ForEach([&](Handle, const SoftWindow& w) {
    if (w.owner != window || !w.visible) return;
    shown.push_back(&w);
    // The area can also grow to the left and upwards: {100,100,300,200} with a popup at
    // {80,150,180,260} gives {80,100,300,260}, a picture of 220 by 160.
    area = Unite(area, w.screen);
  });
  // Oldest first, so that newer windows cover older ones. The pointers stay good because the lock
  // is held until the picture is done.
  std::sort(shown.begin(), shown.end(), [](const SoftWindow* a, const SoftWindow* b) { return a->stacking < b->stacking; });
  SoftBitmap picture(area.right - area.left, area.bottom - area.top, kDesktop);
  const SoftFontObject* titleFont = fonts_.Find(stockFont_);
  for (const SoftWindow* w : shown) {
    // Screen places are shifted so that the area's corner becomes (0, 0); in the example above the
    // base window starts at x 20.
    const Rect outer{w->screen.left - area.left, w->screen.top - area.top, w->screen.right - area.left,
                     w->screen.bottom - area.top};
    if (w->frame.top > 0) {
      picture.FillRect(outer, kBorder);
      // The left border's width serves as the top border too, since frame.top already includes the
      // title bar: rows 3 to 19 leave 16 for the caption.
      const Rect caption{outer.left + w->frame.left, outer.top + w->frame.left, outer.right - w->frame.right,
                         outer.top + w->frame.top};
      picture.FillRect(caption, kCaption);
      if (titleFont != nullptr && titleFont->font != nullptr)
        DrawTextBlock(picture, *titleFont->font, w->title, {caption.left + 3, caption.top, caption.right, caption.bottom},
                      kTextLeft | kTextSingleLine | kTextVerticalCenter, kTitle, nullptr);
    }
    BlitBits(picture, outer.left + w->frame.left, outer.top + w->frame.top, w->pixels.width, w->pixels.height,
             &w->pixels, 0, 0, RasterOp::SourceCopy);
  }
  return picture;
}

bool SoftPlatform::WriteScreenPng(WindowHandle window, const char* path) const {
  return WritePng(ScreenPixels(window), path);
}

CursorHandle SoftPlatform::CurrentCursor() const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  return currentCursor_;
}

int SoftPlatform::CursorDisplayCount() const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  return cursorCount_;
}

// When the cursor is not confined, rect is not written, so the result must be checked before using
// it.
bool SoftPlatform::CursorConfinement(Rect& rect) const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  if (confined_) rect = confinement_;
  return confined_;
}

bool SoftPlatform::DescribeCursor(CursorHandle cursor, SoftCursorImage& image) const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftCursorObject* c = cursors_.Find(cursor);
  if (c == nullptr) return false;
  image = c->image;
  return true;
}

}  // namespace kv::platform
