/*
 * Turns computed response curves into a labelled PNG, using an off-screen bitmap on the soft
 * desktop. The mode totals set the dB range, the range and the picture width fix a Frame, and that
 * Frame then converts frequency, graph column and dB into pixels for grid, labels and curves
 * alike. Sizes derive from the width through the font height, so the layout scales as a whole.
 * Drawing order matters, since later strokes cover earlier ones: grid first, then totals, then
 * bands.
 */
#include "tools/kvhost/ResponsePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/soft/SoftPlatform.h"
#include "tools/kvhost/Failure.h"
#include "tools/kvhost/OutputFile.h"

namespace kvhost {

using kv::platform::Color;

namespace {

constexpr Color kBackground = 0x1E1A16, kGrid = 0x3C3630, kAxis = 0x6A625A, kLabel = 0xC8D2CC;
// The editor's colours for the mode totals LR, L, R, M, S and bands 1..7.
constexpr Color kModeColors[6] = {0, 0x3C3CFF, 0xFF7830, 0xFF50FF, 0x30FFFF, 0x40FF40};
// Indexed by channel mode, like kModeColors; entry 0 is a filler because drawn modes run from 1 to
// 5.
constexpr const char* kModeNames[6] = {"", "LR", "L", "R", "M", "S"};
constexpr Color kBandColors[8] = {0, 0xFF00FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0x800080, 0xFF80FF};
// The plot area in pixels and its mapping. Curves and grid must both go through it, or they would
// no longer line up.
struct Frame {
  int left, top, right, bottom;
  double range;  // +- dB
  // The graph's column (on the editor's frequency axis) to a picture column.
  double X(double column) const {
    // The first graph column lands on `left` and the last on `right`, whatever the picture's
    // width.
    return left + (column - kv::kFirstColumn) * (right - left) / double(kv::kLastColumn - kv::kFirstColumn);
  }
  // The axis starts at 10 Hz, whose log10 is 1, so 10 Hz falls on the first column and 100 Hz lies
  // one decade further, 1 / kDecadesPerColumn columns on.
  double XOfHz(double hz) const { return X(kv::kFirstColumn + (std::log10(hz) - 1.0) / kv::kDecadesPerColumn); }
  // Pixel rows grow downwards, so +range is at the top. With range 12, top 20 and bottom 220, +12
  // dB gives 20, 0 dB gives 120 and -12 dB gives 220.
  double Y(double db) const { return top + (range - db) * (bottom - top) / (2 * range); }
};

}  // namespace

void WriteResponsePng(const ResponsePicture& picture, const std::string& path) {
  kv::platform::SoftPlatform desk;
  const int width = picture.width, height = width * 9 / 16;
  const auto bitmap = desk.CreateBitmap({width, height}, kBackground);
  const auto dc = desk.CreateMemoryContext(0);
  desk.SelectObject(dc, bitmap);
  desk.SetTransparentBackground(dc);
  // A width of 1600 gives 17 pixels; 400 would give 4, so the floor of 11 keeps labels readable.
  const int fontPx = std::max(11, width / 90);
  const auto font = desk.CreateTextFont("Liberation Sans", fontPx, 400);
  desk.SelectObject(dc, font);
  // The smallest of the editor's ranges that holds every curve.
  double peak = 0;
  // Only the mode totals are measured, not the single bands. A peak of 7.5 dB selects 12; above 12
  // the range is 24, and anything beyond the range is clamped when drawn.
  for (int mode = 1; mode <= 5; ++mode)
    for (int x = kv::kFirstColumn; x <= kv::kLastColumn; ++x) peak = std::max(peak, std::fabs(picture.totals.db[mode][x]));
  const double range = peak <= 6 ? 6 : (peak <= 12 ? 12 : 24);
  // The steps are 1.5, 3 or 6 dB, all exact in binary, so the grid loop reaches 0 and +range
  // exactly and its comparisons with 0 hold.
  const double step = range / 4;
  // The margins leave room for the dB labels on the left and two rows of text below. For 1600 by
  // 900 the area is 68, 34 to 1566, 849.
  const Frame f{fontPx * 4, fontPx * 2, width - fontPx * 2, height - fontPx * 3, range};

  auto line = [&](double x0, double y0, double x1, double y1, Color c) {
    const auto pen = desk.CreatePen(c);
    desk.SelectObject(dc, pen);
    desk.MoveTo(dc, static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)));
    desk.LineTo(dc, static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)));
    desk.DeleteObject(pen);
  };
  // One line centred on row y; x is where it starts, is centred or ends.
  auto text = [&](const std::string& s, int x, int y, uint32_t align, Color c) {
    desk.SetTextColor(dc, c);
    const int room = fontPx * 6;
    // The box is six font heights wide and is placed so that x is its right edge, left edge or
    // middle. With a 17 pixel font, centring on 500 gives 449 to 551.
    const int left = align == kv::platform::kTextRight ? x - room : (align == kv::platform::kTextLeft ? x : x - room / 2);
    desk.DrawTextInRect(dc, s.c_str(), {left, y - fontPx, left + room, y + fontPx},
                        align | kv::platform::kTextVerticalCenter | kv::platform::kTextSingleLine);
  };

  for (double db = -range; db <= range; db += step) {
    line(f.left, f.Y(db), f.right, f.Y(db), db == 0 ? kAxis : kGrid);
    char label[16];
    // The 1.5 dB step needs a decimal, as in +1.5; the larger steps are whole numbers.
    std::snprintf(label, sizeof label, db == 0 ? "0" : (step < 3 ? "%+.1f" : "%+.0f"), db);
    text(label, f.left - fontPx / 2, static_cast<int>(f.Y(db)), kv::platform::kTextRight, kLabel);
  }
  text("dB", f.left - fontPx / 2, f.top - fontPx * 5 / 4, kv::platform::kTextRight, kLabel);
  const double decades[] = {10, 100, 1000, 10000};
  for (double d : decades)
    for (int k = 1; k <= 9; ++k) {
      const double hz = d * k;
      // Ends the last decade after 20 kHz: k = 2 is still drawn, k = 3 would be 30 kHz.
      if (hz > 20000) break;
      line(f.XOfHz(hz), f.top, f.XOfHz(hz), f.bottom, k == 1 ? kAxis : kGrid);
    }
  const std::pair<double, const char*> ticks[] = {{10, "10"},     {20, "20"},     {50, "50"},    {100, "100"}, {200, "200"},
                                                  {500, "500"},   {1000, "1k"},  {2000, "2k"}, {5000, "5k"},
                                                  {10000, "10k"}, {20000, "20k"}};
  for (const auto& [hz, label] : ticks)
    text(label, static_cast<int>(f.XOfHz(hz)), f.bottom + fontPx, kv::platform::kTextCenter, kLabel);
  text("Hz", f.right, f.bottom + fontPx * 2, kv::platform::kTextCenter, kLabel);

  // Totals solid, bands dashed over them: a band alone on its mode draws
  // the same curve as its total, and the palettes share colours.
  const int thickness = std::max(1, width / 800);
  auto curve = [&](const double* db, Color c, bool dashed) {
    // Each segment joins column x to x + 1, so the loop stops one short of the last column to stay
    // inside the array.
    for (int x = kv::kFirstColumn; x < kv::kLastColumn; ++x) {
      // Six columns drawn, six skipped: offsets 0 to 5 show, 6 to 11 do not.
      if (dashed && (x - kv::kFirstColumn) / 6 % 2 == 1) continue;
      // Clamping both ends keeps a steep cut or a high band inside the frame, where it runs along
      // the edge.
      const double a = std::clamp(db[x], -range, range), b = std::clamp(db[x + 1], -range, range);
      for (int thick = 0; thick < thickness; ++thick) line(f.X(x), f.Y(a) + thick, f.X(x + 1), f.Y(b) + thick, c);
    }
  };
  // The legend names every curve, in slots along the top, each after a
  // stroke drawn like its curve.
  const int slot = fontPx * 7, dash = fontPx * 2 / 3;
  int legendX = f.left + fontPx, legendY = f.top + fontPx;
  auto legend = [&](const std::string& name, Color c, bool dashed) {
    // Starts a new row, one and a half font heights lower, when the next slot would pass the right
    // edge.
    if (legendX + slot > f.right) legendX = f.left + fontPx, legendY += fontPx * 3 / 2;
    for (int thick = 0; thick < thickness; ++thick) {
      line(legendX, legendY + thick, legendX + dash, legendY + thick, c);
      // The stroke has three parts; a dashed curve's sample leaves out the middle one.
      if (!dashed) line(legendX + dash, legendY + thick, legendX + 2 * dash, legendY + thick, c);
      line(legendX + 2 * dash, legendY + thick, legendX + 3 * dash, legendY + thick, c);
    }
    text(name, legendX + 3 * dash + fontPx / 2, legendY, kv::platform::kTextLeft, c);
    legendX += slot;
  };
  for (int mode = 1; mode <= 5; ++mode) {
    bool used = false;
    // A total is drawn and named only if at least one band uses that mode, so idle modes add no
    // flat line or legend entry.
    for (int band = 1; band <= 7; ++band) used = used || picture.modes[band] == mode;
    if (!used) continue;
    curve(picture.totals.db[mode], kModeColors[mode], false);
    legend(std::string(kModeNames[mode]) + " total", kModeColors[mode], false);
  }
  if (picture.showBands)
    for (int band = 1; band <= 7; ++band)
      if (picture.modes[band] > 0) {
        curve(picture.bands.db[band], kBandColors[band], true);
        legend("B" + std::to_string(band) + " (" + kModeNames[picture.modes[band]] + ")", kBandColors[band], true);
      }

  WriteOutputByName(path, [&](const char* name) { return desk.WriteBitmapPng(bitmap, name); });
}

}  // namespace kvhost
