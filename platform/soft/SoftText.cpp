#include "platform/soft/SoftText.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace kv::platform {
namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/liberation/";

std::mutex& LibraryLock() {
  static std::mutex lock;
  return lock;
}

// One library for the process while any face is open, so that a library
// unloaded with its last font (a plug-in's editor) leaves nothing behind.
// Opening and closing faces hold LibraryLock; glyphs render under each
// font's own lock.
FT_Library library = nullptr;
int openFaces = 0;

// With LibraryLock held; null when FreeType cannot start.
FT_Library AcquireLibrary() {
  // Only the first face starts FreeType. A failed start leaves the count at zero, so the next call
  // tries again.
  if (openFaces == 0 && FT_Init_FreeType(&library) != 0) library = nullptr;
  if (library != nullptr) ++openFaces;
  return library;
}

// Needs LibraryLock held and pairs with one successful AcquireLibrary; an extra call could close
// the library under a face still open.
void ReleaseLibrary() {
  if (--openFaces > 0) return;
  FT_Done_FreeType(library);
  library = nullptr;
}

// Bytes of the window system's code page as their code points.
std::u32string Latin1(std::string_view text) {
  std::u32string out;
  // A plain char may be signed: byte 0xE9 has to become U+00E9, not the huge value that -23 would
  // widen to.
  for (char c : text) out.push_back(static_cast<unsigned char>(c));
  return out;
}

// Only text is lowered, so word has to be given in lower case. Letters outside ASCII are compared
// as they are, whatever the locale.
bool Contains(const char* text, const char* word) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.find(word) != std::string::npos;
}

}  // namespace

struct SoftFont::Face {
  FT_Face face = nullptr;
  // Kept apart from face because a file that fails to open leaves a library count to give back but
  // no face to close.
  bool holdsLibrary = false;
  ~Face() {
    std::lock_guard<std::mutex> hold(LibraryLock());
    // The face goes before its library, since FT_Done_FreeType also destroys the faces still
    // attached to it.
    if (face != nullptr) FT_Done_Face(face);
    if (holdsLibrary) ReleaseLibrary();
  }
};

// Defined here, where Face is complete, because the unique_ptr to it cannot be destroyed from the
// header's forward declaration.
SoftFont::~SoftFont() = default;

std::unique_ptr<SoftFont> SoftFont::Open(const char* path, double characterHeight,
                                         int cellHeight) {
  if (characterHeight <= 0) return nullptr;
  std::unique_ptr<SoftFont> font(new SoftFont);
  font->face_ = std::make_unique<Face>();
  {
    // Released before a refused font goes, which takes the lock again.
    std::lock_guard<std::mutex> hold(LibraryLock());
    const FT_Library shared = AcquireLibrary();
    if (shared == nullptr) return nullptr;
    // Set before the file is tried, so the refusal below still gives the count back through the
    // destructor of Face.
    font->face_->holdsLibrary = true;
    if (FT_New_Face(shared, path, 0, &font->face_->face) != 0) return nullptr;
  }
  FT_Face face = font->face_->face;
  // Sizes are in 64ths of a point, and at 72 dpi a point is a pixel: a height of 12.5 is passed as
  // 800.
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(characterHeight * 64)), 72,
                       72) != 0)
    return nullptr;
  // Font units to pixels: with 2048 units to the em and a height of 16, an ascent of 1854 units
  // becomes 14.48 and is rounded to 14.
  const double scale = characterHeight / face->units_per_EM;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const double ascent = os2 != nullptr ? os2->usWinAscent : face->ascender;
  // FreeType's descender is negative below the baseline while usWinDescent counts downwards as
  // positive, hence the sign change.
  const double descent = os2 != nullptr ? os2->usWinDescent : -face->descender;
  font->ascent_ = static_cast<int>(std::lround(ascent * scale));
  font->cellHeight_ =
      cellHeight > 0 ? cellHeight : font->ascent_ + static_cast<int>(std::lround(descent * scale));
  return font;
}

std::unique_ptr<SoftFont> SoftFont::ForFace(const char* face, int height, int weight) {
  if (face == nullptr || height == 0) return nullptr;
  const char* family = Contains(face, "times") || Contains(face, "serif") ? "LiberationSerif"
                       : Contains(face, "courier") || Contains(face, "mono") ? "LiberationMono"
                                                                            : "LiberationSans";
  const std::string path =
      std::string(kFontFolder) + family + (weight >= 600 ? "-Bold.ttf" : "-Regular.ttf");
  if (height < 0) return Open(path.c_str(), -height, 0);
  // A cell height: find the character height whose window metrics fill it.
  std::unique_ptr<SoftFont> probe = Open(path.c_str(), 64, 0);
  if (probe == nullptr) return nullptr;
  const auto* os2 =
      static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(probe->face_->face, FT_SFNT_OS2));
  const double units = os2 != nullptr ? os2->usWinAscent + os2->usWinDescent
                                      : probe->face_->face->height;
  // With 2048 units to the em and window metrics of 2288, a cell of 16 needs a character height of
  // 14.32. The cell height is passed along so that rounding ascent and descent cannot move it off
  // 16.
  return Open(path.c_str(), height * probe->face_->face->units_per_EM / units, height);
}

// Made whole or not at all: short of memory for its coverage, the glyph
// stays as it was (not loaded) and the exception goes to the text call.
void SoftFont::Render(char32_t c, Glyph& g) const {
  Glyph made;
  made.loaded = true;
  FT_Face face = face_->face;
  if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    made.left = slot->bitmap_left;
    made.top = slot->bitmap_top;
    made.width = static_cast<int>(slot->bitmap.width);
    made.rows = static_cast<int>(slot->bitmap.rows);
    made.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    made.coverage.resize(static_cast<size_t>(made.width) * made.rows);
    for (int y = 0; y < made.rows; ++y)
      std::memcpy(&made.coverage[static_cast<size_t>(y) * made.width],
                  slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch,
                  static_cast<size_t>(made.width));
  }
  g = std::move(made);
}

// The result is read after the lock is gone. That holds for a cached glyph because it is not
// written again once loaded; a scratch glyph lasts only until the next call with the same scratch.
const SoftFont::Glyph& SoftFont::GlyphOf(char32_t c, Glyph& scratch) const {
  std::lock_guard<std::mutex> hold(glyphLock_);
  if (c >= 256) {
    // Cleared first, as a failed Render would otherwise leave the previous character's shape and
    // advance in place.
    scratch = Glyph{};
    Render(c, scratch);
    return scratch;
  }
  Glyph& g = glyphs_[c];
  if (!g.loaded) Render(c, g);
  return g;
}

// Short of memory, a text measures as far as its glyphs could be made.
int SoftFont::TextWidth(std::string_view text) const {
  try {
    return TextWidth(Latin1(text));
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int SoftFont::TextWidth(std::u32string_view text) const {
  int width = 0;
  try {
    Glyph scratch;
    for (char32_t c : text) width += GlyphOf(c, scratch).advance;
  } catch (const std::bad_alloc&) {
  }
  return width;
}

void SoftFont::DrawLine(SoftBitmap& target, int x, int top, std::string_view text, Color color,
                        const Rect& clip) const {
  DrawLine(target, x, top, Latin1(text), color, clip);
}

void SoftFont::DrawLine(SoftBitmap& target, int x, int top, std::u32string_view text, Color color,
                        const Rect& clip) const {
  const int baseline = top + ascent_;
  Glyph scratch;
  for (char32_t c : text) {
    const Glyph& g = GlyphOf(c, scratch);
    for (int row = 0; row < g.rows; ++row) {
      // The glyph's top counts rows above the baseline: with the baseline at 24 and a top of 9,
      // its first row lands on 15.
      const int py = baseline - g.top + row;
      if (py < clip.top || py >= clip.bottom) continue;
      for (int col = 0; col < g.width; ++col) {
        const int px = x + g.left + col;
        if (px < clip.left || px >= clip.right) continue;
        target.BlendPixel(px, py, color, g.coverage[static_cast<size_t>(row) * g.width + col]);
      }
    }
    x += g.advance;
  }
}

namespace {

// The lines of a block: newlines always break, spaces break where a line
// would grow wider than the rectangle. A single word wider than the
// rectangle stays whole (and is clipped).
std::vector<std::u32string> BreakLines(const SoftFont& font, std::u32string_view text, int width,
                                       bool wordBreak) {
  std::vector<std::u32string> lines;
  std::u32string paragraph;
  auto flush = [&] {
    if (!wordBreak) {
      lines.push_back(paragraph);
      paragraph.clear();
      return;
    }
    std::u32string line;
    size_t i = 0;
    // The equal case handles the empty word at the end, so an empty paragraph still gives one line
    // and a trailing space is kept.
    while (i <= paragraph.size()) {
      size_t end = paragraph.find(U' ', i);
      if (end == std::u32string::npos) end = paragraph.size();
      const std::u32string word = paragraph.substr(i, end - i);
      const std::u32string candidate = line.empty() ? word : line + U" " + word;
      // If "aa bb" measures 45 and "aa bb cc" 70, a width of 50 ends the line after "bb" and "cc"
      // opens the next.
      if (!line.empty() && font.TextWidth(candidate) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      i = end + 1;
    }
    lines.push_back(line);
    paragraph.clear();
  };
  for (char32_t c : text) {
    if (c == U'\r') continue;
    if (c == U'\n') {
      flush();
      continue;
    }
    paragraph.push_back(c);
  }
  // Text ending in a newline gets no extra empty line, yet empty text still yields one line.
  if (!paragraph.empty() || lines.empty()) flush();
  return lines;
}

void DrawBlock(SoftBitmap& target, const SoftFont& font, std::u32string_view text, const Rect& rect, uint32_t format,
               Color color, const Color* background) {
  std::vector<std::u32string> lines;
  if (format & kTextSingleLine) {
    std::u32string line;
    for (char32_t c : text)
      if (c >= 0x20) line.push_back(c);
    lines.push_back(line);
  } else {
    lines = BreakLines(font, text, rect.right - rect.left, (format & kTextWordBreak) != 0);
  }
  int top = rect.top;
  if ((format & kTextSingleLine) && (format & kTextVerticalCenter))
    top = (rect.top + rect.bottom - font.CellHeight()) / 2;
  for (const std::u32string& line : lines) {
    const int width = font.TextWidth(line);
    int x = rect.left;
    if (format & kTextCenter) x = (rect.left + rect.right - width) / 2;
    else if (format & kTextRight) x = rect.right - width;
    if (background != nullptr) {
      const Rect box{std::max(x, rect.left), std::max(top, rect.top),
                     std::min(x + width, rect.right),
                     std::min(top + font.CellHeight(), rect.bottom)};
      target.FillRect(box, *background);
    }
    font.DrawLine(target, x, top, line, color, rect);
    top += font.CellHeight();
  }
}

}  // namespace

// Short of memory a text is left undrawn, as a window system's failed text
// call draws nothing: no drawing may throw through the module's exports.
void DrawTextBlock(SoftBitmap& target, const SoftFont& font, std::string_view text,
                   const Rect& rect, uint32_t format, Color color, const Color* background) {
  try {
    DrawBlock(target, font, Latin1(text), rect, format, color, background);
  } catch (const std::bad_alloc&) {
  }
}

void DrawTextBlock(SoftBitmap& target, const SoftFont& font, std::u32string_view text,
                   const Rect& rect, uint32_t format, Color color, const Color* background) {
  try {
    DrawBlock(target, font, text, rect, format, color, background);
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace kv::platform
