/*
 * Looks up each character in a table of small glyphs and sets their pixels one by one on the
 * canvas, without blending. Measuring and drawing share the same lookup and the same one-pixel
 * gap, so right-aligned and centred text ends where the measured width says. A character outside
 * the table ends the program with an error instead of leaving a hole in a scale.
 */
#include "resources/SkinGeneratorPixelFont.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kv::skin {
namespace {

constexpr int kRows = 5;

// Each row string must hold at least width characters, since the drawing loop reads that many
// without looking for the end.
struct PixelGlyph {
  char c;
  int width;
  const char* rows[kRows];  // '#' set
};

// 5 and 6 differ in three pixels, 8 and 0 in the middle bar.
constexpr PixelGlyph kGlyphs[] = {
    {'0', 3, {"###", "#.#", "#.#", "#.#", "###"}}, {'1', 3, {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', 3, {"###", "..#", "###", "#..", "###"}}, {'3', 3, {"###", "..#", ".##", "..#", "###"}},
    {'4', 3, {"#.#", "#.#", "###", "..#", "..#"}}, {'5', 3, {"###", "#..", "##.", "..#", "##."}},
    {'6', 3, {".##", "#..", "###", "#.#", "###"}}, {'7', 3, {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', 3, {"###", "#.#", "###", "#.#", "###"}}, {'9', 3, {"###", "#.#", "###", "..#", "##."}},
    {'.', 1, {".", ".", ".", ".", "#"}},           {'-', 2, {"..", "..", "##", "..", ".."}},
    {'k', 3, {"#..", "#.#", "##.", "#.#", "#.#"}}, {'d', 3, {"..#", "..#", ".##", "#.#", ".##"}},
    {'B', 3, {"##.", "#.#", "##.", "#.#", "##."}}, {'H', 3, {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'z', 3, {"...", "###", ".#.", "#..", "###"}}, {'+', 3, {"...", ".#.", "###", ".#.", "..."}},
    {'C', 3, {".##", "#..", "#..", "#..", ".##"}}, {'L', 3, {"#..", "#..", "#..", "#..", "###"}},
    {'I', 3, {"###", ".#.", ".#.", ".#.", "###"}}, {'P', 3, {"##.", "#.#", "##.", "#..", "#.."}},
};

// A linear search is enough for so few glyphs. Callers need no check, because the function returns
// only with a match.
const PixelGlyph& GlyphOf(char c) {
  for (const PixelGlyph& g : kGlyphs)
    if (g.c == c) return g;
  // The scales' texts are fixed: a missing letter is the generator's fault.
  std::fprintf(stderr, "kv_skin_generator: the pixel font has no '%c'\n", c);
  std::exit(1);
}

}  // namespace

// Every glyph adds its width plus one gap, and the last gap is taken off again: "-12" is 3 + 4 + 4
// - 1 = 10. Empty text is handled apart, or it would come out as -1.
int PixelTextWidth(std::string_view text) {
  int width = 0;
  for (char c : text) width += GlyphOf(c).width + 1;
  return text.empty() ? 0 : width - 1;
}

void PixelText(Canvas& canvas, std::string_view text, double x, int baseline, Color color, Align align) {
  const int width = PixelTextWidth(text);
  // Rounding down puts the pen on a whole pixel. "CLIP" centred on 620.5 is 15 wide, so it starts
  // at 613 and ends in column 627.
  int pen = static_cast<int>(std::floor(align == Align::Left    ? x
                                        : align == Align::Right ? x - width
                                                                : x - width / 2.0));
  for (char c : text) {
    const PixelGlyph& g = GlyphOf(c);
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < g.width; ++col)
        if (g.rows[row][col] == '#') canvas.Pixel(pen + col, baseline - (kRows - 1) + row, color);
    pen += g.width + 1;
  }
}

}  // namespace kv::skin
