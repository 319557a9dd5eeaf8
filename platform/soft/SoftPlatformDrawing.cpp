// Soft drawing: contexts, objects, raster operations, text and resources.
#include "platform/soft/PngFile.h"
#include "platform/soft/SoftFaults.h"
#include "platform/soft/SoftPlatform.h"
#include "resources/EmbeddedResources.h"

namespace kv::platform {
namespace {

// Keeps the drawing state of the soft platform in handle tables and draws into pixels held in
// memory. A caller makes or loads an object, selects bitmaps, pens and fonts into a context, draws
// through that context and later deletes the object. Each drawing call turns its context handle
// into a surface through SurfaceOf and draws nothing when there is none. objectLock_ guards the
// tables, the contexts and the pixels, while decoding, font building and PNG writing stay outside
// the locked sections. Colours handed in are cut to their low 24 bits.
constexpr Color kOpaqueBackground = 0xFFFFFF;

}  // namespace

// Takes no lock itself: the result points into an object owned by a table, so the caller must hold
// objectLock_ for as long as it uses the pointer. A window context leads to the window's own
// pixels, a memory context to the bitmap selected into it.
SoftBitmap* SoftPlatform::SurfaceOf(ContextHandle context) {
  SoftContext* c = contexts_.Find(context);
  if (c == nullptr) return nullptr;
  if (c->window != 0) {
    SoftWindow* w = windows_.Find(c->window);
    return w != nullptr ? &w->pixels : nullptr;
  }
  if (c->temporary) return nullptr;  // its window is gone
  SoftBitmapObject* b = bitmaps_.Find(c->bitmap);
  return b != nullptr ? &b->pixels : nullptr;
}

// Null when the font handle is no longer in the table. The font stays owned by its table entry, so
// the same locking rule applies as for SurfaceOf.
const SoftFont* SoftPlatform::FontOf(const SoftContext& context) {
  const SoftFontObject* f = fonts_.Find(context.font);
  return f != nullptr ? f->font.get() : nullptr;
}

// The argument is ignored. Starting with stock objects means that a new context can draw at once
// and that the first SelectObject has a previous handle to return.
ContextHandle SoftPlatform::CreateMemoryContext(ContextHandle) {
  return MadeOrNull([&] {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    auto c = std::make_unique<SoftContext>();
    c->bitmap = stockBitmap_;
    c->pen = stockPen_;
    c->font = stockFont_;
    return contexts_.Add(std::move(c));
  });
}

void SoftPlatform::DeleteMemoryContext(ContextHandle context) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftContext* c = contexts_.Find(context);
  if (c == nullptr || c->window != 0 || c->temporary) return;
  // Without clearing this mark, the bitmap would still count as selected: DeleteObject would keep
  // it and no other context could take it.
  if (SoftBitmapObject* b = bitmaps_.Find(c->bitmap); b != nullptr && !b->stock)
    b->selectedIn = 0;
  contexts_.Remove(context);
}

// Returns the handle that was replaced, so that the caller can select it again later, or 0 when
// nothing was changed. Handles of kinds without a case here, such as brushes, are refused;
// FillRect takes its brush directly.
Handle SoftPlatform::SelectObject(ContextHandle context, Handle object) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  SoftContext* c = contexts_.Find(context);
  if (c == nullptr) return 0;
  Handle previous = 0;
  switch (KindOf(object)) {
    case SoftKind::Bitmap: {
      SoftBitmapObject* b = bitmaps_.Find(object);
      if (b == nullptr || c->window != 0 || c->temporary) return 0;
      // A bitmap that is not stock belongs to at most one context at a time, though its own
      // context may select it again. The stock bitmap carries no mark, because new memory contexts
      // share it.
      if (!b->stock && b->selectedIn != 0 && b->selectedIn != context) return 0;
      // The old mark is cleared before the new one is set. If the same bitmap is selected again,
      // the opposite order would end with selectedIn at 0, and DeleteObject could remove a bitmap
      // still in use.
      if (SoftBitmapObject* old = bitmaps_.Find(c->bitmap); old != nullptr && !old->stock)
        old->selectedIn = 0;
      if (!b->stock) b->selectedIn = context;
      previous = c->bitmap;
      c->bitmap = object;
      return previous;
    }
    case SoftKind::Pen:
      if (pens_.Find(object) == nullptr) return 0;
      previous = c->pen;
      c->pen = object;
      return previous;
    case SoftKind::Font:
      if (fonts_.Find(object) == nullptr) return 0;
      previous = c->font;
      c->font = object;
      return previous;
    default:
      return 0;
  }
}

// The kind read from the handle picks the table. Only a real removal is recorded, so stock
// objects, unknown handles and a second deletion of the same handle leave no record. Pens and
// fonts are not checked for being selected; LineTo and DrawTextInRect look them up again on each
// call and skip drawing when they are gone.
void SoftPlatform::DeleteObject(Handle object) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  bool deleted = false;
  switch (KindOf(object)) {
    case SoftKind::Bitmap:
      // As on the window system, a bitmap selected into a context stays.
      if (const SoftBitmapObject* b = bitmaps_.Find(object);
          b != nullptr && !b->stock && b->selectedIn == 0)
        deleted = bitmaps_.Remove(object) != nullptr;
      break;
    case SoftKind::Pen:
      if (const SoftPen* p = pens_.Find(object); p != nullptr && !p->stock) deleted = pens_.Remove(object) != nullptr;
      break;
    case SoftKind::Brush:
      deleted = brushes_.Remove(object) != nullptr;
      break;
    case SoftKind::Font:
      if (const SoftFontObject* f = fonts_.Find(object); f != nullptr && !f->stock)
        deleted = fonts_.Remove(object) != nullptr;
      break;
    default:
      break;
  }
  if (deleted) RecordDeletion(object);
}

void SoftPlatform::Blit(ContextHandle target, int x, int y, int width, int height,
                        ContextHandle source, int sourceX, int sourceY, RasterOp op) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  SoftBitmap* to = SurfaceOf(target);
  if (to == nullptr) return;
  // Blackness needs no source, so the source handle is not even looked up and may be 0.
  const SoftBitmap* from = op == RasterOp::Blackness ? nullptr : SurfaceOf(source);
  // Surfaces are compared, not handles, because two contexts can share one surface, for example
  // two contexts of the same window. With Blackness the source is null and never equals the
  // target, which spares the copy.
  if (from == to) {  // overlapping copies read the pixels as they were
    const SoftBitmap copy = *from;
    BlitBits(*to, x, y, width, height, &copy, sourceX, sourceY, op);
    return;
  }
  BlitBits(*to, x, y, width, height, from, sourceX, sourceY, op);
}

PenHandle SoftPlatform::CreatePen(Color color) {
  // The fault check comes first, so a forced failure returns 0 with nothing created.
  if (SoftFaultStrikes(SoftFault::PenCreation)) return 0;
  return MadeOrNull([&] {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    // Only the low 24 bits are kept: 0x01123456 becomes 0x123456.
    return pens_.Add(std::make_unique<SoftPen>(SoftPen{color & 0xFFFFFF, false}));
  });
}

BrushHandle SoftPlatform::CreateSolidBrush(Color color) {
  return MadeOrNull([&] {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    return brushes_.Add(std::make_unique<SoftBrush>(SoftBrush{color & 0xFFFFFF}));
  });
}

void SoftPlatform::FillRect(ContextHandle context, const Rect& rect, BrushHandle brush) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  SoftBitmap* to = SurfaceOf(context);
  const SoftBrush* b = brushes_.Find(brush);
  if (to != nullptr && b != nullptr) to->FillRect(rect, b->color);
}

void SoftPlatform::MoveTo(ContextHandle context, int x, int y) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  if (SoftContext* c = contexts_.Find(context)) c->position = {x, y};
}

// Draws from the stored position and then moves it to the end point, so MoveTo(0, 0), LineTo(10,
// 0), LineTo(10, 5) gives two joined segments.
void SoftPlatform::LineTo(ContextHandle context, int x, int y) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  SoftContext* c = contexts_.Find(context);
  if (c == nullptr) return;
  SoftBitmap* to = SurfaceOf(context);
  const SoftPen* pen = pens_.Find(c->pen);
  if (to != nullptr && pen != nullptr) DrawLineBits(*to, c->position, {x, y}, pen->color);
  // The position moves even when no surface or pen was found, so later lines still start where the
  // caller expects.
  c->position = {x, y};
}

void SoftPlatform::SetPixel(ContextHandle context, int x, int y, Color color) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  if (SoftBitmap* to = SurfaceOf(context)) to->SetPixel(x, y, color & 0xFFFFFF);
}

FontHandle SoftPlatform::CreateTextFont(const char* face, int height, int weight) {
  if (SoftFaultStrikes(SoftFault::FontCreation)) return 0;
  return MadeOrNull([&]() -> FontHandle {
    auto f = std::make_unique<SoftFontObject>();
    f->font = SoftFont::ForFace(face, height, weight);
    // An unavailable font ends here, before the lock is taken or a handle is used up.
    if (f->font == nullptr) return 0;
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    return fonts_.Add(std::move(f));
  });
}

// Uses the same face, height and weight as the normal menu font, and goes through the font fault
// check of CreateTextFont.
FontHandle SoftPlatform::CreateHostFont() { return CreateTextFont("MS Shell Dlg", -11, 400); }

// Returns the former colour for restoring. The 0 for an unknown context cannot be told from black.
Color SoftPlatform::SetTextColor(ContextHandle context, Color color) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  SoftContext* c = contexts_.Find(context);
  if (c == nullptr) return 0;
  const Color previous = c->textColor;
  c->textColor = color & 0xFFFFFF;
  return previous;
}

void SoftPlatform::SetTransparentBackground(ContextHandle context) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  if (SoftContext* c = contexts_.Find(context)) c->transparent = true;
}

void SoftPlatform::DrawTextInRect(ContextHandle context, const char* text, const Rect& rect,
                                  uint32_t format) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftContext* c = contexts_.Find(context);
  SoftBitmap* to = SurfaceOf(context);
  if (c == nullptr || to == nullptr || text == nullptr) return;
  const SoftFont* font = FontOf(*c);
  if (font == nullptr) return;
  // A null background pointer stands for transparent text; otherwise the opaque colour is handed
  // over.
  DrawTextBlock(*to, *font, text, rect, format, c->textColor,
                c->transparent ? nullptr : &kOpaqueBackground);
}

// --- Resources ----------------------------------------------------------------------

BitmapHandle SoftPlatform::LoadBitmapResource(const char* name) {
  if (SoftFaultStrikes(SoftFault::BitmapLoad)) return 0;
  return MadeOrNull([&]() -> BitmapHandle {
    const resources::EmbeddedResource* r =
        resources::FindEmbeddedResource(name, resources::ResourceKind::Bitmap);
    auto b = std::make_unique<SoftBitmapObject>();
    // Lookup and decoding run before the lock is taken, so other threads can draw meanwhile. On
    // failure the unfinished object is freed by its unique_ptr and no handle exists.
    if (r == nullptr || !DecodeBmpFile(r->bytes, r->size, b->pixels)) return 0;
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    return bitmaps_.Add(std::move(b));
  });
}

BitmapHandle SoftPlatform::CreateBitmap(Size size, Color fill) {
  // Checked before any pixels are allocated, so a size beyond the surface limit returns 0.
  if (!FitsSoftSurface(std::max(size.width, 0), std::max(size.height, 0))) return 0;
  return MadeOrNull([&] {
    auto b = std::make_unique<SoftBitmapObject>();
    b->pixels = SoftBitmap(size.width, size.height, fill & 0xFFFFFF);
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    return bitmaps_.Add(std::move(b));
  });
}

Size SoftPlatform::BitmapSize(BitmapHandle bitmap) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftBitmapObject* b = bitmaps_.Find(bitmap);
  return b != nullptr ? Size{b->pixels.width, b->pixels.height} : Size{};
}

CursorHandle SoftPlatform::LoadCursorResource(const char* name) {
  if (SoftFaultStrikes(SoftFault::CursorLoad)) return 0;
  return MadeOrNull([&]() -> CursorHandle {
    const resources::EmbeddedResource* r =
        resources::FindEmbeddedResource(name, resources::ResourceKind::Cursor);
    auto c = std::make_unique<SoftCursorObject>();
    if (r == nullptr || !DecodeCurFile(r->bytes, r->size, c->image)) return 0;
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    return cursors_.Add(std::move(c));
  });
}

void SoftPlatform::DestroyCursor(CursorHandle cursor) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftCursorObject* c = cursors_.Find(cursor);
  if (c == nullptr || c->stock) return;
  cursors_.Remove(cursor);
  // The current cursor must not keep a handle that has left the table.
  if (currentCursor_ == cursor) currentCursor_ = 0;
  RecordDeletion(cursor);
}

// Returns a copy made under the lock, so the caller can read it while others go on drawing. An
// unknown handle gives an empty bitmap.
SoftBitmap SoftPlatform::BitmapPixels(BitmapHandle bitmap) const {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  const SoftBitmapObject* b = bitmaps_.Find(bitmap);
  return b != nullptr ? b->pixels : SoftBitmap();
}

bool SoftPlatform::WriteBitmapPng(BitmapHandle bitmap, const char* path) const {
  // The lock is already released when the file is written, because BitmapPixels hands over its own
  // copy.
  return WritePng(BitmapPixels(bitmap), path);
}

}  // namespace kv::platform
