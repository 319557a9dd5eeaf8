// The skin's palette and the painters of its recurring controls, shared by
// the face and the small state bitmaps so a lit control matches its unlit
// place exactly.
#pragma once

#include "resources/SkinGeneratorLayout.h"

namespace kv::skin {

namespace palette {
inline constexpr Color kPanelTop = Rgb(60, 69, 62);
inline constexpr Color kPanelBottom = Rgb(38, 44, 40);
inline constexpr Color kStripTop = Rgb(31, 36, 33);
inline constexpr Color kStripBottom = Rgb(21, 25, 23);
inline constexpr Color kShadow = Rgb(13, 15, 14);
inline constexpr Color kHighlight = Rgb(104, 116, 106);
inline constexpr Color kTitle = Rgb(226, 234, 218);
inline constexpr Color kAccent = Rgb(246, 206, 88);
inline constexpr Color kLabel = Rgb(165, 179, 162);
inline constexpr Color kDimLabel = Rgb(118, 132, 118);
inline constexpr Color kFieldTop = Rgb(214, 224, 204);
inline constexpr Color kFieldBottom = Rgb(190, 202, 180);
inline constexpr Color kFieldInk = Rgb(64, 76, 66);
inline constexpr Color kSymbol = Rgb(238, 228, 160);
// The band colours, as the graph draws each band's marker.
inline constexpr Color kBand[7] = {Rgb(255, 0, 255), Rgb(255, 128, 0), Rgb(255, 255, 0),
                                   Rgb(0, 255, 0),   Rgb(0, 0, 255),   Rgb(128, 0, 128),
                                   Rgb(255, 128, 255)};
}  // namespace palette

enum class KeyLook { Off, Yellow, Green, Pressed, Red };

// A raised key filling box, with its label centred (empty for none).
void DrawKey(Canvas& canvas, const Box& box, KeyLook look, const char* label);
Color KeyInk(KeyLook look);

// A value field: recessed light face, the value-list triangle at the left,
// up and down arrows at the right and the unit left of them.
void DrawValueField(Canvas& canvas, const Area& field, const char* unit);

// The track-link field: linked (light) or unlinked (red).
void DrawTrackLinkField(Canvas& canvas, const Box& box, bool linked);

enum class FilterSymbol { LowShelf, HighShelf, Bell, LowCut, HighCut };
// A filter's response drawn as a line inside box.
void DrawFilterSymbol(Canvas& canvas, const Box& box, FilterSymbol symbol, Color color);

// Everything of the face that lies under the controls: panel, title strip,
// graph bezel, band column panels. The small bitmaps start from it.
void DrawSkinBase(Canvas& canvas);

// width x height pixels of canvas from (x, y).
Canvas Crop(Canvas& canvas, int x, int y, int width, int height);

}  // namespace kv::skin
