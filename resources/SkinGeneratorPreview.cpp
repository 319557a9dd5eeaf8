/*
 * Assembles pictures of the running editor from the finished bitmaps and writes them as PNG files,
 * next to views of the single bitmaps and the cursor. Compose copies the main bitmap, redraws the
 * graph, lays the state bitmaps over their controls if asked for the busy look, and adds meters
 * and texts last. Bitmaps are looked up by name in the PreviewSet, which is only read. Values,
 * levels and curves are fixed samples.
 */
#include "resources/SkinGeneratorPreview.h"

#include <cmath>
#include <cstring>

#include "platform/soft/PngFile.h"
#include "graph/GraphAxis.h"
#include "resources/SkinGeneratorLayout.h"
#include "resources/SkinResources.h"

namespace kv::skin {
namespace {

using platform::Rect;
using platform::SoftBitmap;

// The reference points into the set and lives as long as it does. An unknown name yields one
// shared empty bitmap, static so that the reference stays valid.
const SoftBitmap& Find(const PreviewSet& set, const char* name) {
  for (const auto& [n, b] : set.bitmaps)
    if (n == name) return b;
  static const SoftBitmap none;
  return none;
}

// The copied size is the control's, not the bitmap's, so the two must agree for the whole bitmap
// to appear.
void Put(SoftBitmap& face, const PreviewSet& set, const char* name, const Area& at) {
  platform::BlitBits(face, at.left, at.top, at.Width(), at.Height(), &Find(set, name), 0, 0,
                     platform::RasterOp::SourceCopy);
}

// A made-up response, only to show how the grid lies over filled curves.
double DemoTotalDb(int x, bool busy) {
  const double bell = 6 * std::exp(-std::pow((x - 330) / 38.0, 2));
  const double dip = -4 * std::exp(-std::pow((x - 150) / 26.0, 2));
  // The tanh term plus 2 is a smooth step from 0 to 4 dB, passing 2 dB at x = 460.
  return busy ? bell + dip + 2 * std::tanh((x - 460) / 20.0) + 2 : bell + dip;
}

// Blackens the area first because the grid is ORed on at the end: whatever the main bitmap left
// there would otherwise show through.
void DrawGraph(SoftBitmap& face, const PreviewSet& set, bool busy) {
  platform::BlitBits(face, At(Control::GraphArea).left, At(Control::GraphArea).top, At(Control::GraphArea).Width(),
                     At(Control::GraphArea).Height(), nullptr, 0, 0, platform::RasterOp::Blackness);
  // Matches the grid's 18 rows per line: 18 / 1.5 dB = 12 on the 6 dB bitmap and 18 / 3 dB = 6 on
  // the 12 dB one.
  const double pixelsPerDb = busy ? 12 : 6;
  for (int x = At(Control::CurveRect).left; x <= At(Control::CurveRect).right; ++x) {
    // Rows grow downwards, so gain is subtracted; adding 0.5 before the cast rounds. In the
    // default view the 6 dB peak at x = 330 lies 36 rows above the 0 dB row, on the second grid
    // line.
    const int y = static_cast<int>(kCurveZeroDbRow + 0.5 - pixelsPerDb * DemoTotalDb(x, busy));
    const int end = CurveEndRow(y);
    // The line below would have no length here, so the pixel is set directly.
    if (end == kCurveZeroDbRow) face.SetPixel(x, kCurveZeroDbRow, Rgb(255, 0, 0));
    platform::DrawLineBits(face, {x, kCurveZeroDbRow}, {x, end}, Rgb(255, 0, 0));
  }
  platform::BlitBits(face, At(Control::GraphArea).left, At(Control::GraphArea).top, At(Control::GraphArea).Width(),
                     At(Control::GraphArea).Height(), &Find(set, busy ? "PlugIn_Back_6_Bit" : "PlugIn_Back_12_Bit"),
                     0, 0, platform::RasterOp::SourcePaint);
}

void DrawTexts(SoftBitmap& face, bool busy) {
  // Static, so the fonts are made once and reused for each composed face.
  static const auto hostFont = SoftFont::ForFace("MS Shell Dlg", -11, 400);
  static const auto trimFont = SoftFont::ForFace("Times Roman", 12, 500);
  const uint32_t centred = platform::kTextSingleLine | platform::kTextCenter |
                           platform::kTextVerticalCenter;
  auto field = [&](const Area& a, const char* text) {
    platform::DrawTextBlock(face, *hostFont, text, Rect{a.left, a.top, a.right, a.bottom},
                            centred, 0, nullptr);
  };
  const char* const gain = busy ? "-18.00" : "0.00";
  const char* const freq[7] = {"16", "80", "250", "2k0", "7k2", "12k5", "18k0"};
  for (int band = 0; band < 7; ++band) {
    if (const Area* g = GainFieldOf(band)) field(*g, gain);
    field(FreqFieldOf(band), busy && band == 6 ? "20k0" : freq[band]);
    field(ThirdFieldOf(band), band == 0 || band == 6 ? (busy ? "48" : "12") : "1.3");
  }
  field(At(Control::MonitorField), busy ? "LR" : "All");
  field(At(Control::TrackLinkField), busy ? "Out 12" : "In 01");
  // The same scale as TrimRow, 55 - 4 * dB: position 105 is -12.5 dB and 55 is 0 dB, in step with
  // the trim text below.
  const int trim = busy ? 105 : 55;
  const int centre = At(Control::TrimSlider).top + trim;
  face.FillRect({At(Control::TrimSlider).left + 1, centre - 4, At(Control::TrimSlider).right, centre + 5}, 0);
  platform::DrawLineBits(face, {At(Control::TrimSlider).left + 1, centre}, {At(Control::TrimSlider).right, centre},
                         0x89F6FF);
  const Area trimText = TrimValueRect();
  platform::DrawTextBlock(face, *trimFont, busy ? "-12.50" : "0.00",
                          Rect{trimText.left, trimText.top, trimText.right, trimText.bottom},
                          platform::kTextSingleLine | platform::kTextRight |
                              platform::kTextVerticalCenter,
                          0xB8CBBE, nullptr);
}

// A bar of level L is the strip's lowest L bar rows, set down to end just above meter.bottom.
// Level 70 copies strip rows 46 to 115, so each colour keeps its height at any level.
void DrawMeters(SoftBitmap& face, const PreviewSet& set, int left, int right) {
  const SoftBitmap& strip = Find(set, "PlugIn_Meter_Bit");
  for (auto [meter, level] : {std::pair{At(Control::MeterLeft), left}, std::pair{At(Control::MeterRight), right}}) {
    platform::BlitBits(face, meter.left, meter.bottom - level, strip.width, level, &strip, 0,
                       resources::kMeterStripRowBelowBar - level, platform::RasterOp::SourceCopy);
    const Area& clip = At(Control::ClipLeft);
    // The panel's scale puts 0 dB at level 103, so the clip mark lights from one step above it.
    if (level >= 104)
      platform::BlitBits(face, meter.left, clip.top, strip.width, clip.Height(), &strip, 0,
                         resources::kMeterStripClipRow, platform::RasterOp::SourceCopy);
  }
}

SoftBitmap Compose(const PreviewSet& set, bool busy) {
  SoftBitmap face = Find(set, "PlugIn_Main_Bit");
  DrawGraph(face, set, busy);
  if (busy) {
    const char* const modes[7] = {"PlugIn_B2_6_LR_Button_Bit", "PlugIn_B2_6_L_Button_Bit",
                                  "PlugIn_B2_6_R_Button_Bit",  "PlugIn_B2_6_M_Button_Bit",
                                  "PlugIn_B2_6_S_Button_Bit",  "PlugIn_B2_6_LR_Button_Bit",
                                  "PlugIn_B2_6_L_Button_Bit"};
    for (int band = 0; band < 7; ++band) Put(face, set, modes[band], BandButtonOf(band));
    // Just the bands with a type button: 0 and 6 have fixed symbols, and band 3 has no area to
    // dereference.
    for (int band : {1, 2, 4, 5}) Put(face, set, "PlugIn_B2_6_Type_Button_Bit", *TypeAreaOf(band));
    Put(face, set, "PlugIn_Bypass_Btn_Bit", At(Control::BypassButton));
    Put(face, set, "PlugIn_Options_Btn_Bit", At(Control::OptionsButton));
    Put(face, set, "PlugIn_HQ_On_Button_Bit", At(Control::HQButton));
    Put(face, set, "PlugIn_B_Button_Bit", At(Control::ABButton));
    Put(face, set, "PlugIn_Tracklink_Btn_Bit", At(Control::TrackLinkField));
    // The left level lights the clip mark and the right one does not, so both states show.
    DrawMeters(face, set, 104, 92);
  } else {
    DrawMeters(face, set, 70, 62);
  }
  // Comes after the state bitmaps, as the track-link text lies on one of them.
  DrawTexts(face, busy);
  return face;
}

// Integer division repeats each source pixel factor times both ways, so edges stay hard.
SoftBitmap Enlarged(const SoftBitmap& b, int factor) {
  SoftBitmap big(b.width * factor, b.height * factor);
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x) big.SetPixel(x, y, b.Pixel(x / factor, y / factor));
  return big;
}

SoftBitmap CursorView(const CursorMasks& m) {
  SoftBitmap view(m.size, m.size, Rgb(120, 140, 200));
  for (int y = 0; y < m.size; ++y) {
    for (int x = 0; x < m.size; ++x) {
      const size_t i = static_cast<size_t>(y) * m.size + x;
      // An AND value of 0 marks an opaque pixel, white or black by the XOR mask; elsewhere the
      // blue ground stays.
      if (m.andMask[i] == 0) view.SetPixel(x, y, m.xorMask[i] != 0 ? Rgb(255, 255, 255) : 0);
    }
  }
  view.SetPixel(15, 15, Rgb(255, 0, 0));  // the hot spot
  return Enlarged(view, 8);
}

}  // namespace

// Each write stands before && ok, so one failure does not skip the remaining files but still makes
// the result false.
bool WritePreviews(const PreviewSet& set, const char* folder) {
  const std::string dir = std::string(folder) + "/";
  bool ok = true;
  // The limit separates controls from large bitmaps: the track-link field has 66 * 26 = 1716
  // pixels and is enlarged, a graph background has 537 * 150 = 80550 and stays 1:1.
  for (const auto& [name, bitmap] : set.bitmaps)
    ok = platform::WritePng(bitmap.width * bitmap.height < 20000 ? Enlarged(bitmap, 4) : bitmap,
                            (dir + name + ".png").c_str()) && ok;
  ok = platform::WritePng(CursorView(set.cursor), (dir + "Plus_Minus_Cursor.png").c_str()) && ok;
  ok = platform::WritePng(Compose(set, false), (dir + "editor_default.png").c_str()) && ok;
  ok = platform::WritePng(Compose(set, true), (dir + "editor_busy.png").c_str()) && ok;
  ok = platform::WritePng(Enlarged(Compose(set, true), 2), (dir + "editor_busy_x2.png").c_str()) && ok;
  return ok;
}

}  // namespace kv::skin
