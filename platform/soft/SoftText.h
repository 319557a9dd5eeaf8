// Text for the soft window system: TrueType fonts rendered by FreeType.
//
// Fonts are measured the way the window system measures them: a positive
// requested height is the cell height (ascent + descent from the font's
// window metrics), a negative one the character height. Glyphs are drawn
// with grey-scale coverage, cached per font, so the same text always gives
// the same pixels. Text as bytes is read as Latin-1, as the window system
// reads its code page; text as code points (file names) draws any
// character the font has.
#pragma once

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/soft/SoftBitmap.h"

namespace kv::platform {

class SoftFont {
 public:
  // A font file at a character height in pixels; null when it cannot be read.
  static std::unique_ptr<SoftFont> Open(const char* path, double characterHeight, int cellHeight);
  // The Liberation face standing in for a window-system face name: serif for
  // Times faces, monospace for Courier, sans otherwise; bold from weight 600.
  static std::unique_ptr<SoftFont> ForFace(const char* face, int height, int weight);
  ~SoftFont();

  int Ascent() const { return ascent_; }
  int CellHeight() const { return cellHeight_; }
  int TextWidth(std::string_view text) const;
  int TextWidth(std::u32string_view text) const;
  // One line with its cell's top-left corner at (x, top), clipped to clip.
  void DrawLine(SoftBitmap& target, int x, int top, std::string_view text, Color color,
                const Rect& clip) const;
  void DrawLine(SoftBitmap& target, int x, int top, std::u32string_view text, Color color,
                const Rect& clip) const;

 private:
  struct Glyph {
    bool loaded = false;
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<uint8_t> coverage;
  };
  SoftFont() = default;
  // Latin-1 glyphs come from the cache; any other is rendered into scratch,
  // so that no text can grow the cache.
  const Glyph& GlyphOf(char32_t c, Glyph& scratch) const;
  void Render(char32_t c, Glyph& g) const;  // with glyphLock_ held: the face is not thread-safe

  struct Face;
  std::unique_ptr<Face> face_;
  int ascent_ = 0;
  int cellHeight_ = 0;
  mutable std::mutex glyphLock_;
  mutable Glyph glyphs_[256];
};

// The layout of the window system's rectangle text: one line (optionally
// centred vertically) or lines broken at newlines and, with kTextWordBreak,
// at spaces; each line left, centred or right-aligned. background: fill the
// box of every line with it first (opaque mode); null for transparent.
void DrawTextBlock(SoftBitmap& target, const SoftFont& font, std::string_view text,
                   const Rect& rect, uint32_t format, Color color, const Color* background);
void DrawTextBlock(SoftBitmap& target, const SoftFont& font, std::u32string_view text,
                   const Rect& rect, uint32_t format, Color color, const Color* background);

}  // namespace kv::platform
