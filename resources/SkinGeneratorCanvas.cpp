/*
 * Rasterizes the skin's shapes and text onto a bitmap. Each shape supplies a bounding box and an
 * inside test to Cover, which counts the samples that hit and blends the pixel through Pixel in
 * proportion. Text takes another path: SoftFont draws it straight into the same bitmap, one letter
 * at a time. Drawing goes over what is already there, so the order of calls decides what ends up
 * on top.
 */
#include "resources/SkinGeneratorCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kv::skin {
namespace {

constexpr int kSamples = 4;

// Clamps the point into the box shrunk by r and measures the distance to the result, so only
// corners are cut. In a 10 x 10 box with r = 3, (0.5, 0.5) clamps to (3, 3); 12.5 exceeds 9, so it
// is outside. The radius must not exceed half the shorter side, or the clamp limits cross.
bool InRoundRect(const Box& b, double r, double x, double y) {
  if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return false;
  const double cx = std::clamp(x, b.left + r, b.right - r);
  const double cy = std::clamp(y, b.top + r, b.bottom - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Projects the point onto the segment and clamps t to its ends. From (0, 0) to (10, 0), the point
// (13, 4) gives t = 1.3, clamped to 1, and a distance of 5. A segment of no length counts as the
// point a.
double SegmentDistance(Vertex a, Vertex b, double x, double y) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double px = a.x + t * dx - x, py = a.y + t * dy - y;
  return std::sqrt(px * px + py * py);
}

// Never returns null: a font that cannot be opened ends the process with status 1, so users of
// Fonts() need no check.
std::unique_ptr<SoftFont> Load(const char* file, double characterHeight) {
  const std::string path = std::string("/usr/share/fonts/truetype/liberation/") + file;
  std::unique_ptr<SoftFont> font = SoftFont::Open(path.c_str(), characterHeight, 0);
  if (font == nullptr) {
    std::fprintf(stderr, "skin generator: cannot read %s\n", path.c_str());
    std::exit(1);
  }
  return font;
}

}  // namespace

// Mixes each 8-bit channel separately. Keep t within 0 to 1: a channel beyond 0 to 255 would spill
// into its neighbours' bits.
Color Mix(Color a, Color b, double t) {
  auto channel = [&](int shift) {
    const double va = a >> shift & 0xFF, vb = b >> shift & 0xFF;
    return static_cast<Color>(std::lround(va + (vb - va) * t)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

Canvas::Canvas(int width, int height, Color fill) : bits_(width, height, fill) {}

void Canvas::Pixel(int x, int y, Color color, double alpha) {
  // Opacity becomes 0 to 255 for the bitmap, so 0.5 rounds to 128.
  bits_.BlendPixel(x, y, color, static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)));
}

template <class Inside>
void Canvas::Cover(const Box& bounds, Color color, double alpha, Inside inside) {
  // The bounds are widened to whole pixels and cut to the canvas, so shapes may hang over its
  // edges.
  const int x0 = std::max(0, static_cast<int>(std::floor(bounds.left)));
  const int y0 = std::max(0, static_cast<int>(std::floor(bounds.top)));
  const int x1 = std::min(Width(), static_cast<int>(std::ceil(bounds.right)));
  const int y1 = std::min(Height(), static_cast<int>(std::ceil(bounds.bottom)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
      // A box starting at x = 2.5 catches 8 of the 16 samples of pixel 2, which is blended at half
      // the given alpha.
      if (hits > 0) Pixel(x, y, color, alpha * hits / (kSamples * kSamples));
    }
  }
}

void Canvas::Fill(const Box& box, Color color) {
  Cover(box, color, 1.0, [&](double x, double y) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
  });
}

void Canvas::VerticalGradient(const Box& box, Color top, Color bottom) {
  const double height = box.bottom - box.top;
  for (int y = static_cast<int>(box.top); y < static_cast<int>(box.bottom); ++y) {
    // Dividing by height - 1 lets the last row reach the bottom colour exactly: four rows get t =
    // 0, 1/3, 2/3 and 1. A single row takes the top colour.
    const double t = height > 1 ? (y - box.top) / (height - 1) : 0;
    Fill({box.left, static_cast<double>(y), box.right, y + 1.0}, Mix(top, bottom, t));
  }
}

void Canvas::RoundRect(const Box& box, double radius, Color color, double alpha) {
  Cover(box, color, alpha, [&](double x, double y) { return InRoundRect(box, radius, x, y); });
}

void Canvas::RoundRectGradient(const Box& box, double radius, Color top, Color bottom) {
  const double height = box.bottom - box.top;
  for (int y = static_cast<int>(box.top); y < static_cast<int>(std::ceil(box.bottom)); ++y) {
    const double t = height > 1 ? (y - box.top) / (height - 1) : 0;
    const Box row{box.left, static_cast<double>(y), box.right, y + 1.0};
    // Each row is a pass of its own because Cover takes one colour; the corners are still tested
    // against the whole box, not the row.
    Cover(row, Mix(top, bottom, t), 1.0, [&](double x, double sy) {
      return sy >= row.top && sy < row.bottom && InRoundRect(box, radius, x, sy);
    });
  }
}

// Keeps what lies in the box but not in one a pixel smaller on each side. The inner radius shrinks
// by 1 as well, so the ring keeps its width around the corners.
void Canvas::RoundRectOutline(const Box& box, double radius, Color color, double alpha) {
  const Box inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  Cover(box, color, alpha, [&](double x, double y) {
    return InRoundRect(box, radius, x, y) && !InRoundRect(inner, std::max(radius - 1, 0.0), x, y);
  });
}

void Canvas::Polygon(const std::vector<Vertex>& points, Color color, double alpha) {
  if (points.size() < 3) return;
  // Starts inside out, so the first point sets all four sides.
  Box bounds{1e9, 1e9, -1e9, -1e9};
  for (const Vertex& p : points) {
    bounds = {std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x),
              std::max(bounds.bottom, p.y)};
  }
  Cover(bounds, color, alpha, [&](double x, double y) {
    bool in = false;  // even-odd rule
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Vertex& a = points[i];
      const Vertex& b = points[j];
      // The first test passes only for edges that cross the sample's height, which also rules out
      // a division by zero on horizontal edges. j trails i and starts at the last point, closing
      // the shape.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  });
}

// The distance test gives round ends that reach half the width past a and b.
void Canvas::Line(Vertex a, Vertex b, double width, Color color, double alpha) {
  const double h = width / 2;
  const Box bounds{std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h,
                   std::max(a.y, b.y) + h};
  Cover(bounds, color, alpha, [&](double x, double y) { return SegmentDistance(a, b, x, y) <= h; });
}

void Canvas::Polyline(const std::vector<Vertex>& points, double width, Color color) {
  if (points.size() < 2) return;
  const double h = width / 2;
  Box bounds{1e9, 1e9, -1e9, -1e9};
  for (const Vertex& p : points) {
    bounds = {std::min(bounds.left, p.x - h), std::min(bounds.top, p.y - h),
              std::max(bounds.right, p.x + h), std::max(bounds.bottom, p.y + h)};
  }
  // One coverage pass for the whole line, so joints are not drawn twice.
  Cover(bounds, color, 1.0, [&](double x, double y) {
    for (size_t i = 1; i < points.size(); ++i)
      if (SegmentDistance(points[i - 1], points[i], x, y) <= h) return true;
    return false;
  });
}

void Canvas::Disc(Vertex c, double radius, Color color, double alpha) {
  const Box bounds{c.x - radius, c.y - radius, c.x + radius, c.y + radius};
  Cover(bounds, color, alpha, [&](double x, double y) {
    return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= radius * radius;
  });
}

// Spacing counts only between letters: three letters with spacing 2 add 4 pixels.
int Canvas::TextWidth(const SoftFont& font, std::string_view text, int spacing) {
  if (text.empty()) return 0;
  return font.TextWidth(text) + spacing * static_cast<int>(text.size() - 1);
}

// Draws letter by letter to fit the spacing in. Only the start is rounded; the pen then moves in
// whole pixels.
void Canvas::Text(const SoftFont& font, std::string_view text, double x, int baseline,
                  Color color, int spacing) {
  const platform::Rect all{0, 0, Width(), Height()};
  int pen = static_cast<int>(std::lround(x));
  for (char c : text) {
    font.DrawLine(bits_, pen, baseline - font.Ascent(), std::string_view(&c, 1), color, all);
    pen += font.TextWidth(std::string_view(&c, 1)) + spacing;
  }
}

void Canvas::TextCentred(const SoftFont& font, std::string_view text, double centreX,
                         int baseline, Color color, int spacing) {
  // Rounding down first settles half pixels to the left: centre 20 and width 15 give 12.5, hence
  // 12, where Text alone would round to 13.
  Text(font, text, std::floor(centreX - TextWidth(font, text, spacing) / 2.0), baseline, color,
       spacing);
}

void Canvas::TextRight(const SoftFont& font, std::string_view text, double right, int baseline,
                       Color color, int spacing) {
  Text(font, text, right - TextWidth(font, text, spacing), baseline, color, spacing);
}

// The fonts load on the first call and stay until the process ends, so references to them remain
// valid.
const SkinFonts& Fonts() {
  static const SkinFonts fonts = [] {
    SkinFonts f;
    f.title = Load("LiberationSans-Bold.ttf", 15);
    f.label = Load("LiberationSans-Regular.ttf", 10);
    f.button = Load("LiberationSans-Bold.ttf", 10);
    f.badge = Load("LiberationSans-Bold.ttf", 10);
    f.unit = Load("LiberationSansNarrow-Bold.ttf", 7);
    f.tagline = Load("LiberationSans-Regular.ttf", 8);
    return f;
  }();
  return fonts;
}

}  // namespace kv::skin
