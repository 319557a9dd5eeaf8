// Where the editor's controls lie on the skin: the editor's own layout
// table, so the skin puts every control exactly where the editor looks for
// it, plus the places of the skin's fixed decorations.
#pragma once

#include "editor/Layout.h"
#include "resources/SkinGeneratorCanvas.h"

namespace kv::skin {

using Area = LayoutRect;  // inclusive on all four sides

inline constexpr int kSkinWidth = kEditorWidth;
inline constexpr int kSkinHeight = kEditorHeight;

inline const Area& At(Control control) { return LayoutOf(control); }
inline Box BoxOf(const Area& a) { return {double(a.left), double(a.top), a.right + 1.0, a.bottom + 1.0}; }

// Band columns 0..6 (B1..B7).
inline const Area& BandButtonOf(int band) { return BandButton(band + 1); }
// The type button of bands 2, 3, 5, 6; the fixed cut symbols of bands 1 and
// 7 lie where a type button would be; band 4 has neither.
inline const Area* TypeAreaOf(int band) {
  static constexpr Area kLowCutSymbol{20, 211, 46, 230}, kHighCutSymbol{513, 211, 539, 230};
  if (band == 0) return &kLowCutSymbol;
  if (band == 6) return &kHighCutSymbol;
  return TypeButton(band + 1);
}
inline const Area* GainFieldOf(int band) {
  if (band < 1 || band > 5) return nullptr;
  return &At(static_cast<Control>(static_cast<int>(Control::B2Gain) + 3 * (band - 1)));
}
inline const Area& FreqFieldOf(int band) {
  if (band == 0) return At(Control::B1Freq);
  if (band == 6) return At(Control::B7Freq);
  return At(static_cast<Control>(static_cast<int>(Control::B2Freq) + 3 * (band - 1)));
}
// The third field: slope of the cut bands, width of the others.
inline const Area& ThirdFieldOf(int band) {
  if (band == 0) return At(Control::B1Slope);
  if (band == 6) return At(Control::B7Slope);
  return At(static_cast<Control>(static_cast<int>(Control::B2Width) + 3 * (band - 1)));
}

}  // namespace kv::skin
