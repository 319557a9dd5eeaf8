// The state bitmaps: each is the face under its control with the switched
// look drawn over it, so it fits its place on the face without a seam.
#include <cstring>

#include "resources/SkinGenerator.h"
#include "resources/SkinGeneratorWidgets.h"
#include "resources/SkinResources.h"

namespace kv::skin {
namespace {

// The bar of level L lies on strip rows 116 - L .. 115 (SkinResources.h): red
// from about -3 dB (step 95), yellow from -12 dB (step 66), green below.
Color MeterColour(int step) {
  if (step >= 95) return Rgb(255, 64, 48);
  if (step >= 66) return Rgb(255, 214, 40);
  return Rgb(60, 232, 84);
}

Canvas DrawMeterStrip() {
  Canvas c(3, 118, Rgb(6, 8, 7));
  const double shade[3] = {0.72, 1.0, 0.72};  // a rounded bar: brighter in the middle
  for (int x = 0; x < 3; ++x) {
    // The clip mark as high as the layout's.
    for (int row = resources::kMeterStripClipRow; row < resources::kMeterStripClipRow + At(Control::ClipLeft).Height();
         ++row)
      c.Pixel(x, row, Mix(0, Rgb(255, 40, 30), shade[x]));
    for (int row = 12; row < resources::kMeterStripRowBelowBar; ++row) {
      const double segment = row % 2 == 0 ? 1.0 : 0.86;
      c.Pixel(x, row, Mix(0, MeterColour(resources::kMeterStripRowBelowBar - row), shade[x] * segment));
    }
  }
  return c;
}

Canvas FaceUnder(const Area& area, int width, int height) {
  Canvas face(kSkinWidth, kSkinHeight, 0);
  DrawSkinBase(face);
  return Crop(face, area.left, area.top, width, height);
}

Box LocalBox(const Area& area) { return {0, 0, double(area.Width()), double(area.Height())}; }

Canvas Key(const Area& area, int width, int height, KeyLook look, const char* label) {
  Canvas c = FaceUnder(area, width, height);
  DrawKey(c, LocalBox(area), look, label);
  return c;
}

}  // namespace

Canvas DrawStateBitmap(const char* name) {
  auto is = [&](const char* n) { return std::strcmp(name, n) == 0; };
  if (is("PlugIn_Meter_Bit")) return DrawMeterStrip();
  if (is("PlugIn_Bypass_Btn_Bit")) return Key(At(Control::BypassButton), 52, 28, KeyLook::Green, "Bypass");
  if (is("PlugIn_Options_Btn_Bit")) return Key(At(Control::OptionsButton), 52, 28, KeyLook::Pressed, "Options");
  if (is("PlugIn_HQ_On_Button_Bit")) return Key(At(Control::HQButton), 41, 16, KeyLook::Yellow, "HQ");
  if (is("PlugIn_B_Button_Bit")) {
    Canvas c = Key(At(Control::ABButton), 35, 17, KeyLook::Off, "");
    const double middle = At(Control::ABButton).Width() / 2.0;
    c.TextCentred(*Fonts().button, "A", middle - 7, 12, palette::kDimLabel);
    c.Text(*Fonts().label, "/", middle - 2, 12, palette::kDimLabel);
    c.TextCentred(*Fonts().button, "B", middle + 7, 12, palette::kAccent);
    return c;
  }
  if (is("PlugIn_Tracklink_Btn_Bit")) {
    Canvas c = FaceUnder(At(Control::TrackLinkField), 66, 26);
    DrawTrackLinkField(c, LocalBox(At(Control::TrackLinkField)), false);
    return c;
  }
  if (is("PlugIn_B2_6_Type_Button_Bit")) {
    // One bitmap serves bands 2, 3, 5 and 6; their type buttons lie on the
    // same row of identical column panels.
    Canvas c = FaceUnder(*TypeAreaOf(1), 27, 20);
    DrawKey(c, LocalBox(*TypeAreaOf(1)), KeyLook::Off, "");
    DrawFilterSymbol(c, LocalBox(*TypeAreaOf(1)), FilterSymbol::Bell, palette::kSymbol);
    return c;
  }
  const struct {
    const char* name;
    const char* label;
  } kModes[] = {{"PlugIn_B2_6_LR_Button_Bit", "LR"}, {"PlugIn_B2_6_L_Button_Bit", "L"},
                {"PlugIn_B2_6_R_Button_Bit", "R"},   {"PlugIn_B2_6_M_Button_Bit", "M"},
                {"PlugIn_B2_6_S_Button_Bit", "S"}};
  for (const auto& mode : kModes)
    if (is(mode.name)) return Key(BandButtonOf(1), 28, 21, KeyLook::Yellow, mode.label);
  return Canvas(0, 0, 0);
}

}  // namespace kv::skin
