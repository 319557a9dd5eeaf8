/*
 * Opens, paints and closes the editor window and redraws single controls on top of the skin
 * bitmap. Window messages arrive at the static procedure, which forwards them to the Editor; the
 * handler refreshes the shown slot, then paints, closes or hands mouse input to the editing
 * functions. A paint lays the skin down first, adds button bitmaps and texts, and last has the
 * site recompute the graph, while a later change redraws one control by copying its piece of skin
 * back. The window and context handles are also read by other threads, so they are set and cleared
 * together under the drawing lock. RegisterClass has to run before the first ShowEditor, which
 * creates its window from that class.
 */
#include "editor/Editor.h"

#include <cstdio>

#include "editor/ChannelLabel.h"
#include "editor/Editing.h"
#include "params/ParamTable.h"

namespace kv {

using namespace platform;

namespace {

// Layout rectangles are inclusive; the window system's exclude right and bottom.
platform::Rect Exclusive(const LayoutRect& r) { return {r.left, r.top, r.right + 1, r.bottom + 1}; }

constexpr uint32_t kOneLineCentred = kTextCenter | kTextVerticalCenter | kTextSingleLine;

}  // namespace

void Editor::RegisterClass() {
  WindowClass c;
  c.name = kClassName;
  // The own context keeps its font, text colour and background mode between drawings, so
  // ShowEditor can set up the context once and hold it until the window closes.
  c.styles = kClassOwnContext | kClassByteAlignedClient;
  c.windowWords = 1;
  c.procedure = &Editor::WindowProcedure;
  c.background = ClassBackground::DarkGrey;
  platform_.RegisterWindowClass(c);
}

void Editor::ShowEditor(int slot, WindowHandle anchor) {
  if (Exists()) {
    // The window word and editorSlot must change together: HandleMessage reloads editorSlot from
    // the word, so setting the member alone would be undone by the next message.
    platform_.SetWindowWord(window, 0, slot);
    editorSlot = slot;
    // No background erase is needed, because Paint covers the window with the skin.
    platform_.InvalidateRect(window, nullptr, false);
    platform_.UpdateWindow(window);
    return;
  }
  EditorPlacement& e = editorPlacement;
  const Size skin = resources_.bitmapSizes[kMainBit];
  // A skin that failed to load has size zero, and the layout's constants then stand in for it.
  const Size size = {skin.width != 0 ? skin.width : kEditorWidth, skin.height != 0 ? skin.height : kEditorHeight};
  if (!IsPlausiblePlacement(e, size, screen)) {
    e.width = size.width;
    e.height = size.height;
    if (anchor != 0) {
      const platform::Rect a = platform_.WindowScreenRect(anchor);
      e.left = a.left + 40;
      e.top = a.top + 40;
    } else {
      e.left = (screen.width - e.width) / 2;
      e.top = 80;
    }
    // Pulls a default position back from the right and bottom edges with a 4 pixel margin. With a
    // 642 wide editor on a 1920 wide screen, an anchor at 1400 gives left 1440; 1440 + 642 = 2082
    // is too far, so left becomes 1920 - 642 - 4 = 1274.
    if (e.left + e.width > screen.width) e.left = screen.width - e.width - 4;
    if (e.top + e.height > screen.height) e.top = screen.height - e.height - 4;
  }
  WindowDescription d;
  d.className = kClassName;
  d.title = "";
  d.styles = kWindowPopup | kWindowClipChildren | kWindowTopmost;
  d.left = e.left;
  d.top = e.top;
  d.width = e.width;
  d.height = e.height;
  d.owner = host_.HostWindow();
  d.data = this;
  const WindowHandle created = platform_.CreatePopupWindow(d);
  // On failure window stays 0, so Exists() remains false and a later call tries again.
  if (created == 0) return;
  platform_.SetWindowWord(created, 0, slot);
  // Under the lock: the meters, on another thread, draw only into a window
  // and context that are both there.
  Lock();
  window = created;
  editorSlot = slot;
  context = platform_.GetWindowContext(created);
  Unlock();
  platform_.SetTransparentBackground(context);
  platform_.SelectObject(context, host_.HostFont());
  platform_.ShowWindow(window, true);
  platform_.UpdateWindow(window);
  platform_.SetFocus(window);
  site_.ComputeResponse(editorSlot, -1);
}

void Editor::CloseEditor() {
  if (!Exists()) return;
  const WindowHandle closing = window;
  // Clears window before destroying it, so the destroy message no longer matches the handle and
  // ForgetWindow does not run a second time.
  ForgetWindow();
  platform_.DestroyWindow(closing);
}

// Runs while the window still exists, since the gesture's end and the screen rectangle both need
// it. The handles are copied and zeroed under the lock, so no other thread can pick them up once
// the context is released.
void Editor::ForgetWindow() {
  AbandonGesture();
  const platform::Rect r = platform_.WindowScreenRect(window);
  editorPlacement = {r.left, r.top, r.right - r.left, r.bottom - r.top};
  Lock();
  const WindowHandle closing = window;
  const ContextHandle kept = context;
  window = 0;
  context = 0;
  Unlock();
  platform_.ReleaseWindowContext(closing, kept);
}

std::intptr_t Editor::WindowProcedure(void* editor, WindowHandle w, uint32_t message, std::uintptr_t wp,
                                      std::intptr_t lp) {
  return static_cast<Editor*>(editor)->HandleMessage(w, message, wp, lp);
}

std::intptr_t Editor::HandleMessage(WindowHandle w, uint32_t message, std::uintptr_t wp, std::intptr_t lp) {
  // The window word is the authority on which slot is shown; everything the message triggers below
  // reads editorSlot.
  editorSlot = platform_.WindowWord(w, 0);
  switch (message) {
    case kMsgPaint:
      Paint();
      return 0;
    case kMsgClose:
      CloseEditor();
      return 0;
    case kMsgDestroy:
      // Destroyed by the host (or with the host's window that owns it), not
      // by CloseEditor: closed all the same, so the next opening makes a new one.
      if (w == window) ForgetWindow();
      return 0;
    case kMsgSetCursor:
      // The drag cursor stays while a value field is dragged.
      if (edit.Load().gesture == Gesture::FieldDrag) return 0;
      return platform_.DefaultWindowProc(w, message, wp, lp);
    case kMsgMouseMove:
      OnMouseMove(*this, lp);
      return 0;
    case kMsgLeftButtonDown:
      OnLeftButtonDown(*this, lp);
      return 0;
    case kMsgLeftButtonUp:
      OnLeftButtonUp(*this);
      return 0;
    case kMsgRightButtonDown:
      OnRightButtonDown(*this, lp);
      return 0;
    case kMsgMouseWheel:
      OnMouseWheel(*this, wp);
      return 0;
    default:
      return platform_.DefaultWindowProc(w, message, wp, lp);
  }
}

void Editor::Paint() {
  PaintState paint;
  platform_.BeginPaint(window, paint);
  Lock();
  const ContextHandle memory = platform_.CreateMemoryContext(paint.context);
  // A zero result means the bitmap could not be selected, as with a null handle; the skin is then
  // skipped and the rest of the paint goes on.
  const Handle previous = platform_.SelectObject(memory, resources_.bitmaps[kMainBit]);
  if (previous != 0) {
    const Size skin = resources_.bitmapSizes[kMainBit];
    platform_.Blit(paint.context, 0, 0, skin.width, skin.height, memory, 0, 0, RasterOp::SourceCopy);
    platform_.SelectObject(memory, previous);
  }
  platform_.DeleteMemoryContext(memory);
  Unlock();
  // The lock is released by now because each drawing step takes it for itself. Restore is false in
  // the calls below, as the skin under them has just been copied.
  DrawButtonStates();
  DrawTrimSlider(paint.context, LayoutOf(Control::TrimSlider), Live().Get(trim), false);
  for (int p = b1Freq; p <= b7Slope; ++p) DrawValueField(paint.context, p, Live().Get(p), false);
  DrawValueField(paint.context, monitor, Live().Get(monitor), false);
  DrawChannelLabel();
  site_.ComputeResponse(editorSlot, -1);
  platform_.EndPaint(window, paint);
}

void Editor::DrawBitmapPart(ContextHandle dc, const LayoutRect& r, BitmapHandle bitmap, int fromX, int fromY) {
  Lock();
  const ContextHandle memory = platform_.CreateMemoryContext(dc);
  const Handle previous = platform_.SelectObject(memory, bitmap);
  if (previous != 0) {
    platform_.Blit(dc, r.left, r.top, r.Width(), r.Height(), memory, fromX, fromY, RasterOp::SourceCopy);
    // The bitmap has to leave the memory context before that is deleted, so that it can be
    // selected again for the next drawing.
    platform_.SelectObject(memory, previous);
  }
  platform_.DeleteMemoryContext(memory);
  Unlock();
}

// The skin shares the window's coordinates, so source and destination corners are the same; a
// button bitmap instead holds just its own button and is read from its top left corner.
void Editor::CopySkinRect(ContextHandle dc, const LayoutRect& r, BitmapHandle bitmap) {
  DrawBitmapPart(dc, r, bitmap, r.left, r.top);
}

void Editor::DrawButtonBitmap(ContextHandle dc, const LayoutRect& r, BitmapHandle bitmap) {
  DrawBitmapPart(dc, r, bitmap, 0, 0);
}

// Text is drawn with a transparent background, so a changed value needs restore, or the new digits
// would land on top of the old ones.
void Editor::DrawValueField(ContextHandle dc, int p, int32_t v, bool restore) {
  if (!Exists()) return;
  const LayoutRect* field = ValueFieldOf(p);
  if (field == nullptr) return;
  if (restore) CopySkinRect(dc, *field, resources_.bitmaps[kMainBit]);
  // A value outside its table (damaged settings) shows the nearest entry.
  const char* text = TableText(Info(p).table, ClampToRange(p, v));
  Lock();
  platform_.SetTransparentBackground(dc);
  platform_.SetTextColor(dc, kValueTextColor);
  platform_.DrawTextInRect(dc, text, Exclusive(*field), kOneLineCentred);
  Unlock();
}

void Editor::DrawTrimSlider(ContextHandle dc, const LayoutRect& rect, int32_t position, bool restore) {
  position = ClampToRange(trim, position);  // the handle never leaves its slider
  if (restore) CopySkinRect(dc, rect, resources_.bitmaps[kMainBit]);
  Lock();
  platform_.SelectObject(dc, resources_.pens[kTrimHandlePen]);
  // The position is a row offset from the slider's top: top 100 and position 30 put the centre at
  // 130, and the fill, which excludes its bottom, covers rows 126 to 134.
  const int centre = rect.top + position;
  platform_.FillRect(dc, {rect.left + 1, centre - 4, rect.right, centre + 5}, resources_.blackBrush);
  platform_.MoveTo(dc, rect.left + 1, centre);
  platform_.LineTo(dc, rect.right, centre);
  const LayoutRect textRect = TrimValueRect();
  // The number's rectangle is wiped whatever restore says, as that covers the slider alone.
  // CopySkinRect takes the drawing lock again while it is held here, so the lock must allow its
  // holder to re-enter.
  CopySkinRect(dc, textRect, resources_.bitmaps[kMainBit]);
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", TrimDb(position));
  platform_.SetTransparentBackground(dc);
  platform_.SetTextColor(dc, kTrimTextColor);
  platform_.SelectObject(dc, resources_.trimFont);
  platform_.DrawTextInRect(dc, text, Exclusive(textRect), kTextRight | kTextVerticalCenter | kTextSingleLine);
  // DrawValueField and DrawChannelLabel choose no font of their own, so the host's font must be
  // back in the context before they draw.
  platform_.SelectObject(dc, host_.HostFont());
  Unlock();
}

// Draws only what differs from the bare skin, so it relies on the skin having just been painted;
// it does not erase a button that has gone off.
void Editor::DrawButtonStates() {
  const ParamBlock& live = Live();
  if (live.Get(bypass) != 0) DrawButtonBitmap(context, LayoutOf(Control::BypassLamp), Bitmap(kBypassBtnBit));
  for (int band = 1; band <= 7; ++band) {
    const int bitmap = ModeButtonBitmap(live.Get(ModeParam(band)));
    // A negative result means the mode has no button, and the skin shows through.
    if (bitmap >= 0) DrawButtonBitmap(context, BandButton(band), Bitmap(bitmap));
  }
  for (int band : {2, 3, 5, 6})
    if (live.Get(TypeParam(band)) != 0) DrawButtonBitmap(context, *TypeButton(band), Bitmap(kTypeButtonBit));
  if (live.Get(hq) != 0) DrawButtonBitmap(context, LayoutOf(Control::HQButton), Bitmap(kHQOnButtonBit));
  if (live.Get(abSelect) != 0) DrawButtonBitmap(context, LayoutOf(Control::ABButton), Bitmap(kBButtonBit));
  const int32_t range = live.Get(graphRange);
  // Depends on the three graph backgrounds being consecutive in SkinBitmap: range 0 picks
  // kBack6Bit, 1 kBack12Bit and 2 kBack24Bit. A value outside 0..2 leaves the skin's own graph
  // area.
  if (range >= 0 && range <= 2) DrawButtonBitmap(context, LayoutOf(Control::GraphArea), Bitmap(kBack6Bit + range));
  // The bitmap marks the link being off. It fills the rectangle the channel label is written in,
  // so Paint must draw the label afterwards.
  if (trackLink == 0) DrawButtonBitmap(context, LayoutOf(Control::TrackLinkField), Bitmap(kTracklinkBtnBit));
}

void Editor::DrawChannelLabel() {
  const ChannelLabelText label = ChannelLabel(site_.SlotAt(editorSlot).hostChannel, host_.FirstReturnChannel(),
                                              host_.FirstOutputChannel());
  Lock();
  platform_.SetTextColor(context, kValueTextColor);
  platform_.DrawTextInRect(context, label.text, Exclusive(LayoutOf(Control::TrackLinkField)), kOneLineCentred);
  Unlock();
}

// Picks the control from the word's number and redraws it for v; a word that matches no branch
// draws nothing. For a band's mode, the live block must already hold the new value, because the
// button's bitmap is chosen from there and not from v.
void Editor::DrawWord(int w, int32_t v) {
  const BitmapHandle skin = resources_.bitmaps[kMainBit];
  auto lampOrSkin = [&](const LayoutRect& r, int bitmap) {
    if (v != 0)
      DrawButtonBitmap(context, r, Bitmap(bitmap));
    else
      CopySkinRect(context, r, skin);
  };
  if (w == bypass) {
    lampOrSkin(LayoutOf(Control::BypassLamp), kBypassBtnBit);
  } else if (w == trim) {
    DrawTrimSlider(context, LayoutOf(Control::TrimSlider), v, true);
  } else if (ValueFieldOf(w) != nullptr) {
    DrawValueField(context, w, v, true);
  } else if (w >= b1Mode && w <= b7Mode) {
    // The value decides between button and skin; the live word picks the button.
    lampOrSkin(BandButton(w - b1Mode + 1), ModeButtonBitmap(Live().Get(w)));
  } else if (const LayoutRect* type = TypeButton(BandOfParam(w)); type != nullptr && w == TypeParam(BandOfParam(w))) {
    // Reached only for a band that has a type button and for that band's own type word; the null
    // test matters because some words have no such button.
    lampOrSkin(*type, kTypeButtonBit);
  } else if (w == abSelect) {
    lampOrSkin(LayoutOf(Control::ABButton), kBButtonBit);
  }
}

}  // namespace kv
