/*
 * Paints the keys, value fields and filter symbols from plain shapes stacked back to front: a
 * border shape, a gradient face inset within it, then highlights, symbols or text. The stacking
 * order matters, because each layer leaves only a rim of the one below visible. Positions derive
 * from the box passed in, so a control drawn on another canvas at the same box looks the same.
 */
#include "resources/SkinGeneratorWidgets.h"

#include <cmath>

namespace kv::skin {
namespace {

struct KeyColours {
  Color top, bottom, border, ink;
};

// Off has no return of its own and falls out of the switch to the last line, which also gives a
// value outside the enum a defined set of colours.
KeyColours ColoursOf(KeyLook look) {
  switch (look) {
    case KeyLook::Yellow: return {Rgb(255, 228, 110), Rgb(232, 172, 28), Rgb(70, 50, 6), Rgb(44, 32, 0)};
    case KeyLook::Green: return {Rgb(132, 240, 140), Rgb(38, 176, 66), Rgb(10, 56, 20), Rgb(6, 40, 12)};
    case KeyLook::Pressed: return {Rgb(196, 212, 192), Rgb(138, 156, 140), Rgb(20, 24, 21), Rgb(22, 28, 24)};
    case KeyLook::Red: return {Rgb(226, 78, 64), Rgb(168, 34, 28), Rgb(50, 8, 6), Rgb(255, 255, 255)};
    case KeyLook::Off: break;
  }
  return {Rgb(82, 92, 84), Rgb(52, 59, 54), Rgb(14, 16, 15), Rgb(182, 194, 178)};
}

}  // namespace

// Lets a caller draw its own symbol on a blank key in the same ink DrawKey would use for a label.
Color KeyInk(KeyLook look) { return ColoursOf(look).ink; }

void DrawKey(Canvas& canvas, const Box& box, KeyLook look, const char* label) {
  const KeyColours c = ColoursOf(look);
  // The border colour fills the whole box and the face then covers all but one pixel on each side.
  // The inner radius is one smaller, which keeps the rim even round the corners.
  canvas.RoundRect(box, 3, c.border);
  const Box face{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  canvas.RoundRectGradient(face, 2, c.top, c.bottom);
  // A light upper edge and a soft glow for the lit looks.
  canvas.Line({face.left + 2, face.top + 0.5}, {face.right - 2, face.top + 0.5}, 1,
              Rgb(255, 255, 255), look == KeyLook::Off ? 0.16 : 0.45);
  if (label == nullptr || *label == 0) return;
  const SoftFont& font = *Fonts().button;
  // The baseline lies 0.36 of the ascent below the middle, rounded to a whole row. A box from 0 to
  // 16 with an ascent of 11 gives 8 + 3.96 + 0.5, so row 12.
  const int baseline =
      static_cast<int>(std::floor((box.top + box.bottom) / 2 + font.Ascent() * 0.36 + 0.5));
  canvas.TextCentred(font, label, (box.left + box.right) / 2, baseline, c.ink);
}

void DrawValueField(Canvas& canvas, const Area& field, const char* unit) {
  const Box box = BoxOf(field);
  // The frame lies one pixel outside the field, so neighbours must leave room for it. It is first
  // filled light all round, then darkened at the top and left, which makes the face look sunken.
  canvas.Fill({box.left - 1, box.top - 1, box.right + 1, box.bottom + 1}, Rgb(88, 100, 90));
  canvas.Fill({box.left - 1, box.top - 1, box.right + 1, box.top}, palette::kShadow);
  canvas.Fill({box.left - 1, box.top - 1, box.left, box.bottom}, palette::kShadow);
  canvas.VerticalGradient(box, palette::kFieldTop, palette::kFieldBottom);
  canvas.Fill({box.left, box.top, box.right, box.top + 1}, Rgb(150, 162, 142));
  const double middle = (box.top + box.bottom) / 2;
  // The value list: a small triangle pointing down at the left end.
  canvas.Polygon({{box.left + 3, middle - 2}, {box.left + 10, middle - 2},
                  {box.left + 6.5, middle + 2}},
                 palette::kFieldInk);
  // Up and down arrows at the right end.
  // Up and down arrows at the right end and the unit left of them: the widest
  // value ("-18.00", centred) ends two pixels before the unit.
  const double ax = box.right - 3.5;
  // The arrows reach from 6 to 1 pixels before the right edge. The unit ends at 7, which keeps one
  // pixel between them.
  canvas.Polygon({{ax - 2.5, box.top + 7}, {ax + 2.5, box.top + 7}, {ax, box.top + 3.5}},
                 palette::kFieldInk);
  canvas.Polygon({{ax - 2.5, box.bottom - 7}, {ax + 2.5, box.bottom - 7}, {ax, box.bottom - 3.5}},
                 palette::kFieldInk);
  if (unit != nullptr && *unit != 0)
    canvas.TextRight(*Fonts().unit, unit, box.right - 7,
                     static_cast<int>(middle + Fonts().unit->Ascent() / 2.0 + 0.5),
                     Rgb(76, 90, 78));
}

void DrawTrackLinkField(Canvas& canvas, const Box& box, bool linked) {
  const Color top = linked ? palette::kFieldTop : Rgb(222, 84, 70);
  const Color bottom = linked ? palette::kFieldBottom : Rgb(176, 40, 32);
  // The red face is too dark for the normal field ink, so the unlinked state switches the triangle
  // to white.
  const Color ink = linked ? palette::kFieldInk : Rgb(255, 255, 255);
  canvas.RoundRect(box, 3, palette::kShadow);
  canvas.RoundRectGradient({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, 2, top,
                           bottom);
  const double middle = (box.top + box.bottom) / 2;
  canvas.Polygon({{box.left + 4, middle - 3}, {box.left + 13, middle - 3},
                  {box.left + 8.5, middle + 2.5}},
                 ink);
}

// Samples the curve at 41 points and joins them with a line. The shapes are sketches fitted to the
// box, not computed responses; y grows downwards, so a smaller y means more gain.
void DrawFilterSymbol(Canvas& canvas, const Box& box, FilterSymbol symbol, Color color) {
  const double l = box.left + 4, r = box.right - 4, t = box.top + 5, b = box.bottom - 5;
  const double w = r - l, mid = (t + b) / 2;
  std::vector<Vertex> curve;
  for (int i = 0; i <= 40; ++i) {
    const double u = i / 40.0, x = l + u * w;
    double y = mid;
    // Runs from about 0.002 at the left through 0.5 in the middle to about 0.998 at the right, so
    // the shelves flatten out at both ends.
    const double s = 1 / (1 + std::exp(-(u - 0.5) * 12));  // a smooth step
    switch (symbol) {
      case FilterSymbol::LowShelf: y = t + (mid + 2 - t) * s; break;
      case FilterSymbol::HighShelf: y = t + (mid + 2 - t) * (1 - s); break;
      case FilterSymbol::Bell: y = b - 1 - (b - 1 - t) * std::exp(-std::pow((u - 0.5) * 4.2, 2)); break;
      // Starts at b on the left and is flat at t + 2 from u = 0.55 on. The min keeps the base of
      // the power from going negative, which with the exponent 2.2 would give NaN. HighCut is the
      // mirror image.
      case FilterSymbol::LowCut: y = t + 2 + (b - t - 2) * std::pow(1 - std::min(u / 0.55, 1.0), 2.2); break;
      case FilterSymbol::HighCut: y = t + 2 + (b - t - 2) * std::pow(1 - std::min((1 - u) / 0.55, 1.0), 2.2); break;
    }
    curve.push_back({x, y});
  }
  canvas.Polyline(curve, 1.5, color);
}

// The result owns its pixels, so later drawing on the source does not change it.
Canvas Crop(Canvas& canvas, int x, int y, int width, int height) {
  Canvas part(width, height, 0);
  platform::BlitBits(part.Bits(), 0, 0, width, height, &canvas.Bits(), x, y,
                     platform::RasterOp::SourceCopy);
  return part;
}

}  // namespace kv::skin
