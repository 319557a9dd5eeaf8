// Device contexts, objects, raster operations, text and resources.
#include "platform/win32/Win32Platform.h"

namespace kv::platform {
namespace {

HDC Hdc(ContextHandle context) { return reinterpret_cast<HDC>(context); }

// SourceCopy leaves the switch for the final return, so a value outside the enumerators also ends
// as a plain copy.
DWORD RasterCode(RasterOp op) {
  switch (op) {
    case RasterOp::SourcePaint: return SRCPAINT;
    case RasterOp::Blackness: return BLACKNESS;
    case RasterOp::SourceCopy: break;
  }
  return SRCCOPY;
}

}  // namespace

// The new context starts with a one-pixel monochrome bitmap, so a bitmap has to be selected into
// it before drawing is of use.
ContextHandle Win32Platform::CreateMemoryContext(ContextHandle compatible) {
  return reinterpret_cast<ContextHandle>(CreateCompatibleDC(Hdc(compatible)));
}

void Win32Platform::DeleteMemoryContext(ContextHandle context) { DeleteDC(Hdc(context)); }

// Returns the object that was selected before. Callers keep it and select it back before they
// delete their own object or the context.
Handle Win32Platform::SelectObject(ContextHandle context, Handle object) {
  return reinterpret_cast<Handle>(::SelectObject(Hdc(context), reinterpret_cast<HGDIOBJ>(object)));
}

void Win32Platform::DeleteObject(Handle object) { ::DeleteObject(reinterpret_cast<HGDIOBJ>(object)); }

void Win32Platform::Blit(ContextHandle target, int x, int y, int width, int height,
                         ContextHandle source, int sourceX, int sourceY, RasterOp op) {
  BitBlt(Hdc(target), x, y, width, height, Hdc(source), sourceX, sourceY, RasterCode(op));
}

// The colour reaches GDI unchanged, so Color has to keep the 0x00BBGGRR layout of COLORREF, where
// pure red is 0x0000FF.
PenHandle Win32Platform::CreatePen(Color color) {
  return reinterpret_cast<PenHandle>(::CreatePen(PS_SOLID, 1, color));
}

BrushHandle Win32Platform::CreateSolidBrush(Color color) {
  return reinterpret_cast<BrushHandle>(::CreateSolidBrush(color));
}

void Win32Platform::FillRect(ContextHandle context, const Rect& rect, BrushHandle brush) {
  // The right and bottom edges are not painted: left 0 and right 10 fill columns 0 to 9.
  const RECT r{rect.left, rect.top, rect.right, rect.bottom};
  ::FillRect(Hdc(context), &r, reinterpret_cast<HBRUSH>(brush));
}

void Win32Platform::MoveTo(ContextHandle context, int x, int y) {
  MoveToEx(Hdc(context), x, y, nullptr);
}

// The end point itself is not drawn but becomes the new position: from (0, 0) to (5, 0) paints
// columns 0 to 4, and a following line begins at 5.
void Win32Platform::LineTo(ContextHandle context, int x, int y) { ::LineTo(Hdc(context), x, y); }

void Win32Platform::SetPixel(ContextHandle context, int x, int y, Color color) {
  ::SetPixel(Hdc(context), x, y, color);
}

FontHandle Win32Platform::CreateTextFont(const char* face, int height, int weight) {
  return reinterpret_cast<FontHandle>(CreateFontA(
      height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
      CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face));
}

Color Win32Platform::SetTextColor(ContextHandle context, Color color) {
  return ::SetTextColor(Hdc(context), color);
}

void Win32Platform::SetTransparentBackground(ContextHandle context) {
  SetBkMode(Hdc(context), TRANSPARENT);
}

void Win32Platform::DrawTextInRect(ContextHandle context, const char* text, const Rect& rect,
                                   uint32_t format) {
  // Without this flag an ampersand would vanish and underline the character after it.
  UINT flags = DT_NOPREFIX;
  if (format & kTextCenter) flags |= DT_CENTER;
  if (format & kTextRight) flags |= DT_RIGHT;
  // GDI honours this only together with DT_SINGLELINE; broken text starts at the top.
  if (format & kTextVerticalCenter) flags |= DT_VCENTER;
  if (format & kTextSingleLine) flags |= DT_SINGLELINE;
  if (format & kTextWordBreak) flags |= DT_WORDBREAK;
  RECT r{rect.left, rect.top, rect.right, rect.bottom};
  // The length of -1 makes GDI read up to the terminating null.
  DrawTextA(Hdc(context), text, -1, &r, flags);
}

// The caller owns the bitmap and gives it back through DeleteObject.
BitmapHandle Win32Platform::LoadBitmapResource(const char* name) {
  return reinterpret_cast<BitmapHandle>(LoadBitmapA(ModuleInstance(), name));
}

Size Win32Platform::BitmapSize(BitmapHandle bitmap) {
  BITMAP info{};
  // A handle GDI does not recognise yields a default Size instead of an error.
  if (GetObjectA(reinterpret_cast<HGDIOBJ>(bitmap), sizeof info, &info) == 0) return {};
  return {info.bmWidth, info.bmHeight};
}

CursorHandle Win32Platform::LoadCursorResource(const char* name) {
  return reinterpret_cast<CursorHandle>(LoadCursorA(ModuleInstance(), name));
}

void Win32Platform::DestroyCursor(CursorHandle cursor) {
  ::DestroyCursor(reinterpret_cast<HCURSOR>(cursor));
}

}  // namespace kv::platform
