// The editor's face: panel, title strip, graph bezel, right-hand controls,
// band columns, trim slider and output meter.
#include <cmath>
#include <cstdio>

#include "resources/SkinGenerator.h"
#include "resources/SkinGeneratorPixelFont.h"
#include "resources/SkinGeneratorWidgets.h"
#include "resources/SkinResources.h"

namespace kv::skin {
namespace {

// Band column panels, B1..B7, around each column's fields.
constexpr int kColumnLeft[7] = {9, 86, 163, 240, 317, 394, 471};
// Both edges are inclusive, so the painters add 1 to the right one: B1 covers 9..84, 76 pixels,
// and column 85 stays free as the gap before B2.
constexpr int kColumnRight[7] = {84, 161, 238, 315, 392, 469, 548};
constexpr int kColumnTop = 187;
// Used as the first row below the panel, without the + 1 the right edges get: the panels cover
// rows 187 to 363.
constexpr int kColumnBottom = 364;

const char* const kThirdLabel[7] = {"Slope", "BW/Slope", "BW/Slope", "BandWidth",
                                    "BW/Slope", "BW/Slope", "Slope"};
const char* const kThirdUnit[7] = {"dB", "oct", "oct", "oct", "oct", "oct", "dB"};

int LabelBaseline(const Area& field) { return field.bottom + 11; }

// Two stacked shapes: the gradient face lies one pixel inside the shadow one on every side, and
// the shadow left uncovered is the border.
void DrawColumnPanel(Canvas& c, int band) {
  const Box box{double(kColumnLeft[band]), double(kColumnTop), kColumnRight[band] + 1.0,
                double(kColumnBottom)};
  c.RoundRect(box, 5, palette::kShadow, 0.85);
  c.RoundRectGradient({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, 4,
                      Rgb(66, 76, 68), Rgb(44, 51, 46));
  // A line of width 1 centred on top + 1.5 covers just row 188, the first one inside the border.
  c.Line({box.left + 4, box.top + 1.5}, {box.right - 4, box.top + 1.5}, 1, palette::kHighlight,
         0.5);
}

// The + 1 turns the inclusive right edge into a box edge: B1 gives (9 + 84 + 1) / 2 = 47, so its
// badge spans 33 to 61.
void DrawBandHeader(Canvas& c, int band) {
  const double centre = (kColumnLeft[band] + kColumnRight[band] + 1) / 2.0;
  const Color colour = palette::kBand[band];
  const Box badge{centre - 14, 191, centre + 14, 205};
  c.RoundRect({badge.left - 1, badge.top - 1, badge.right + 1, badge.bottom + 1}, 4,
              palette::kShadow);
  c.RoundRect(badge, 3, colour);
  c.Line({badge.left + 3, badge.top + 0.5}, {badge.right - 3, badge.top + 0.5}, 1,
         Rgb(255, 255, 255), 0.35);
  // Dark letters on the light band colours, white on the deep ones.
  const double luminance =
      0.299 * (colour & 0xFF) + 0.587 * (colour >> 8 & 0xFF) + 0.114 * (colour >> 16 & 0xFF);
  char name[16];  // room for any int, as the compiler cannot see band is 0..6
  std::snprintf(name, sizeof name, "B%d", band + 1);
  // The low byte counts as red. B2's orange gives 0.299 * 255 + 0.587 * 128, about 151, and gets
  // dark letters; B5's blue gives 0.114 * 255, about 29, and gets white ones.
  c.TextCentred(*Fonts().badge, name, centre, 202,
                luminance > 120 ? Rgb(16, 18, 16) : Rgb(255, 255, 255));
}

void DrawFieldWithLabel(Canvas& c, const Area& field, const char* label, const char* unit) {
  DrawValueField(c, field, unit);
  c.TextCentred(*Fonts().label, label, (field.left + field.right + 1) / 2.0,
                LabelBaseline(field), palette::kLabel);
}

// Paints one column in its unlit state on the panel DrawColumnPanel has laid down. Null from
// TypeAreaOf or GainFieldOf means the band lacks that control; frequency and third field exist for
// all seven.
void DrawBandColumn(Canvas& c, int band) {
  DrawBandHeader(c, band);
  DrawKey(c, BoxOf(BandButtonOf(band)), KeyLook::Off, "OFF");
  const Area* typeArea = TypeAreaOf(band);
  // The empty box is never painted: bands 0 and 6 always have an area, and the other branch tests
  // for one.
  const Box type = typeArea != nullptr ? BoxOf(*typeArea) : Box{};
  if (band == 0 || band == 6) {
    // The fixed cut bands show their response on a flat plate.
    c.RoundRect(type, 3, Rgb(30, 35, 32));
    DrawFilterSymbol(c, type, band == 0 ? FilterSymbol::LowCut : FilterSymbol::HighCut,
                     palette::kLabel);
  } else if (typeArea != nullptr) {
    // The symbol goes over the blank key, so the key must come first. Bands 1 and 2 get the low
    // shelf, 4 and 5 the high shelf.
    DrawKey(c, type, KeyLook::Off, "");
    DrawFilterSymbol(c, type, band < 3 ? FilterSymbol::LowShelf : FilterSymbol::HighShelf,
                     palette::kSymbol);
  }
  // GainFieldOf is null only for bands 0 and 6, so in the else branch testing for band 0 is enough
  // to tell low cut from high cut.
  if (const Area* gain = GainFieldOf(band)) {
    DrawFieldWithLabel(c, *gain, "Gain", "dB");
  } else {
    // The cut bands have no gain: their name fills the place.
    const double centre = (kColumnLeft[band] + kColumnRight[band] + 1) / 2.0;
    c.TextCentred(*Fonts().tagline, band == 0 ? "LOW CUT" : "HIGH CUT", centre, 256,
                  palette::kDimLabel, 1);
  }
  DrawFieldWithLabel(c, FreqFieldOf(band), "Freq", "Hz");
  DrawFieldWithLabel(c, ThirdFieldOf(band), kThirdLabel[band], kThirdUnit[band]);
}

void DrawTitleStrip(Canvas& c) {
  c.VerticalGradient({0, 0, kSkinWidth, 28}, palette::kStripTop, palette::kStripBottom);
  c.Fill({0, 28, kSkinWidth, 29}, palette::kShadow);
  c.Fill({0, 29, kSkinWidth, 30}, palette::kHighlight);
  const SoftFont& title = *Fonts().title;
  c.Text(title, "Karvelo", 14, 19, palette::kAccent);
  // The trailing space is measured too, so the gap is the font's own, and the words after it move
  // along if the title or font changes.
  const int x = 14 + Canvas::TextWidth(title, "Karvelo ");
  c.Text(title, "Equalizer", x, 19, palette::kTitle);
  c.Text(*Fonts().tagline, "SEVEN-BAND STEREO PARAMETRIC", x + Canvas::TextWidth(title, "Equalizer") + 14,
         18, palette::kDimLabel, 1);
}

void DrawCloseButton(Canvas& c) {
  const Box box = BoxOf(At(Control::CloseButton));
  DrawKey(c, box, KeyLook::Off, "");
  // BoxOf has already added 1 to the right and bottom edges, so the plain mean is the centre.
  const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  c.Line({cx - 3.5, cy - 3.5}, {cx + 3.5, cy + 3.5}, 1.6, palette::kTitle);
  c.Line({cx - 3.5, cy + 3.5}, {cx + 3.5, cy - 3.5}, 1.6, palette::kTitle);
}

void DrawRightColumn(Canvas& c) {
  DrawKey(c, BoxOf(At(Control::HQButton)), KeyLook::Off, "HQ");
  // The key gets no label because its two letters differ in colour; they are placed around its
  // middle afterwards.
  DrawKey(c, BoxOf(At(Control::ABButton)), KeyLook::Off, "");
  const Box ab = BoxOf(At(Control::ABButton));
  const int baseline = 46;
  const double middle = (ab.left + ab.right) / 2;
  c.TextCentred(*Fonts().button, "A", middle - 7, baseline, palette::kAccent);
  c.Text(*Fonts().label, "/", middle - 2, baseline, palette::kDimLabel);
  c.TextCentred(*Fonts().button, "B", middle + 7, baseline, palette::kDimLabel);

  DrawValueField(c, At(Control::MonitorField), "");
  c.TextCentred(*Fonts().label, "Monitor", (At(Control::MonitorField).left + At(Control::MonitorField).right + 1) / 2.0,
                LabelBaseline(At(Control::MonitorField)), palette::kLabel);
  DrawKey(c, BoxOf(At(Control::BypassButton)), KeyLook::Off, "Bypass");
  DrawKey(c, BoxOf(At(Control::OptionsButton)), KeyLook::Off, "Options");
  DrawTrackLinkField(c, BoxOf(At(Control::TrackLinkField)), true);
  c.TextCentred(*Fonts().label, "Track Link",
                (At(Control::TrackLinkField).left + At(Control::TrackLinkField).right + 1) / 2.0, 208, palette::kLabel);
}

// Trim positions 5..105 put the handle's centre on rows 235..335, 0 dB at 285.
int TrimRow(double db) { return At(Control::TrimSlider).top + static_cast<int>(std::lround(55 - db * 4)); }

void DrawTrim(Canvas& c) {
  const Area& s = At(Control::TrimSlider);
  const double cx = (s.left + s.right + 1) / 2.0;
  // The handle's centre travels between offsets 5 and 105 from the slider's top, 4 rows per dB.
  // The groove runs 3 rows past both ends; the lower edge adds 4 because box edges are exclusive.
  c.RoundRect({cx - 3, double(TrimRow(12.5) - 3), cx + 3, double(TrimRow(-12.5) + 4)}, 3,
              palette::kShadow);
  c.RoundRect({cx - 2, double(TrimRow(12.5) - 2), cx + 2, double(TrimRow(-12.5) + 3)}, 2,
              Rgb(8, 10, 9));
  // Falls on the one-pixel shadow rim at the right of the groove.
  c.Line({cx + 2.5, double(TrimRow(12.5))}, {cx + 2.5, double(TrimRow(-12.5))}, 1,
         palette::kHighlight, 0.5);
  for (int db = -12; db <= 12; db += 2) {
    const int y = TrimRow(db);
    // The remainder is zero for negative multiples too, so -12 and -6 are major like 0, 6 and 12.
    // Minor ticks are 3 pixels long instead of 5 and go unlabelled.
    const bool major = db % 6 == 0;
    c.Fill({major ? 566.0 : 568.0, double(y), 571, y + 1.0}, major ? palette::kLabel : palette::kDimLabel);
    if (!major) continue;
    char text[8];
    std::snprintf(text, sizeof text, db > 0 ? "+%d" : "%d", db);
    // The digits are five rows high with their bottom row on the baseline, so y + 2 centres them
    // on the tick.
    PixelText(c, text, 565, y + 2, palette::kLabel, Align::Right);
  }
  c.TextCentred(*Fonts().label, "Trim", cx, 355, palette::kLabel);
  PixelText(c, "dB", TrimValueRect().right + 2, 225, palette::kDimLabel);
}

// The meter's dB scale: label rows of the meter steps for 0, 6, 12, 18, 30, 42 and 60 dB
// below full scale (the bar of level L reaches L rows above the meter's bottom).
void DrawMeter(Canvas& c) {
  c.RoundRect({613, 224, 628, 346}, 2, Rgb(6, 8, 7));
  c.RoundRectOutline({612, 223, 629, 347}, 3, palette::kShadow);
  Canvas strip = DrawStateBitmap("PlugIn_Meter_Bit");
  // Unlit: the strip's colours, dimmed, in both bars and both clip marks,
  // each strip row where the editor copies it.
  const int stripTop = At(Control::ClipLeft).top - resources::kMeterStripClipRow;
  // ClipLeft's rows serve both channels; only the column differs.
  for (int column : {At(Control::MeterLeft).left, At(Control::MeterRight).left}) {
    for (int row = 1; row < resources::kMeterStripRowBelowBar; ++row) {
      // Rows 10 to 12 part the clip mark from the bar and keep the dark ground. A bar of level
      // 103, the 0 dB mark below, starts at strip row 116 - 103 = 13, where painting resumes.
      if (row >= 10 && row < 13) continue;
      for (int x = 0; x < strip.Width(); ++x) {
        const Color lit = strip.Bits().Pixel(x, row);
        c.Pixel(column + x, stripTop + row, Mix(Rgb(6, 8, 7), lit, 0.2));
      }
    }
  }
  // The scale is not even: the first 18 dB take 103 - 43 = 60 rows, and below that each dB takes
  // one row, as 18 to 30 takes 43 - 31 = 12.
  const struct {
    int level;
    const char* text;
  } kScale[] = {{103, "0"}, {86, "6"}, {65, "12"}, {43, "18"}, {31, "30"}, {19, "42"}, {1, "60"}};
  for (const auto& mark : kScale) {
    const int y = At(Control::MeterLeft).bottom - mark.level;
    c.Fill({607, double(y), 611, y + 1.0}, palette::kDimLabel);
    PixelText(c, mark.text, 605, y + 2, palette::kLabel, Align::Right);
  }
  c.TextCentred(*Fonts().label, "Out", 620.5, 360, palette::kLabel);
  PixelText(c, "CLIP", 620.5, 220, Rgb(196, 96, 86), Align::Centre);
}

}  // namespace

// The gradient covers the whole canvas, so it must come first. The bezel is a filled shape, which
// leaves the graph area in the shadow colour until DrawMainSkin copies the grid there.
void DrawSkinBase(Canvas& c) {
  c.VerticalGradient({0, 0, kSkinWidth, kSkinHeight}, palette::kPanelTop, palette::kPanelBottom);
  DrawTitleStrip(c);
  const Box graph = BoxOf(At(Control::GraphArea));
  c.RoundRect({graph.left - 3, graph.top - 3, graph.right + 3, graph.bottom + 3}, 3,
              palette::kShadow);
  c.Line({graph.left - 1, graph.bottom + 2.5}, {graph.right + 1, graph.bottom + 2.5}, 1,
         palette::kHighlight, 0.5);
  for (int band = 0; band < 7; ++band) DrawColumnPanel(c, band);
}

// Works from back to front: base, grid, then controls, which would be lost under the base if drawn
// earlier. The size must match the 642 x 370 entry of the resource table, or the generator stops
// with an error.
Canvas DrawMainSkin() {
  Canvas c(kSkinWidth, kSkinHeight, 0);
  DrawSkinBase(c);
  // The graph as the editor first shows it: the +-12 dB grid.
  Canvas grid = DrawGraphBackground(1);
  // A plain copy, not an OR, so the grid's black replaces the shadow colour and only the 3-pixel
  // rim of the bezel remains.
  platform::BlitBits(c.Bits(), At(Control::GraphArea).left, At(Control::GraphArea).top, grid.Width(), grid.Height(),
                     &grid.Bits(), 0, 0, platform::RasterOp::SourceCopy);
  DrawCloseButton(c);
  DrawRightColumn(c);
  for (int band = 0; band < 7; ++band) DrawBandColumn(c, band);
  DrawTrim(c);
  DrawMeter(c);
  return c;
}

}  // namespace kv::skin
