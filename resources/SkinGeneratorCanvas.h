// Drawing for the skin generator: anti-aliased shapes (4 x 4 samples per
// pixel), gradients and text on a 24-bit surface. Coordinates are doubles in
// pixel units: pixel (x, y) covers [x, x + 1) x [y, y + 1).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/soft/SoftBitmap.h"
#include "platform/soft/SoftText.h"

namespace kv::skin {

using platform::Color;
using platform::Rgb;
using platform::SoftBitmap;
using platform::SoftFont;

struct Box {  // a rectangle in double pixel units, right and bottom excluded
  double left, top, right, bottom;
};

struct Vertex {
  double x, y;
};

// Linear mix of two colours, t = 0 gives a.
Color Mix(Color a, Color b, double t);

class Canvas {
 public:
  Canvas(int width, int height, Color fill);
  SoftBitmap& Bits() { return bits_; }
  int Width() const { return bits_.width; }
  int Height() const { return bits_.height; }

  void Fill(const Box& box, Color color);
  void VerticalGradient(const Box& box, Color top, Color bottom);
  void Pixel(int x, int y, Color color, double alpha = 1.0);
  void RoundRect(const Box& box, double radius, Color color, double alpha = 1.0);
  void RoundRectGradient(const Box& box, double radius, Color top, Color bottom);
  // A one-pixel outline just inside box.
  void RoundRectOutline(const Box& box, double radius, Color color, double alpha = 1.0);
  void Polygon(const std::vector<Vertex>& points, Color color, double alpha = 1.0);
  void Line(Vertex a, Vertex b, double width, Color color, double alpha = 1.0);
  void Polyline(const std::vector<Vertex>& points, double width, Color color);
  void Disc(Vertex centre, double radius, Color color, double alpha = 1.0);

  // Text with its baseline at y; extra pixels of spacing between letters.
  void Text(const SoftFont& font, std::string_view text, double x, int baseline, Color color,
            int spacing = 0);
  void TextCentred(const SoftFont& font, std::string_view text, double centreX, int baseline,
                   Color color, int spacing = 0);
  void TextRight(const SoftFont& font, std::string_view text, double right, int baseline,
                 Color color, int spacing = 0);
  static int TextWidth(const SoftFont& font, std::string_view text, int spacing = 0);

 private:
  template <class Inside>
  void Cover(const Box& bounds, Color color, double alpha, Inside inside);
  SoftBitmap bits_;
};

// The faces of the skin, at the sizes it uses.
struct SkinFonts {
  std::unique_ptr<SoftFont> title;     // product name
  std::unique_ptr<SoftFont> label;     // control labels
  std::unique_ptr<SoftFont> button;    // text on buttons
  std::unique_ptr<SoftFont> badge;     // band headers
  std::unique_ptr<SoftFont> unit;      // units in the value fields
  std::unique_ptr<SoftFont> tagline;   // the line beside the name
};

// Loaded once; the generator stops when a face is missing.
const SkinFonts& Fonts();

}  // namespace kv::skin
