// The editor's layout: every control is a fixed rectangle of the 642 x 370
// face, in client coordinates, inclusive on all four sides (a bitmap copied
// into one covers right - left + 1 by bottom - top + 1 pixels).
#pragma once

namespace kv {

struct LayoutRect {
  int left, top, right, bottom;
  constexpr bool Contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
  constexpr int Width() const { return right - left + 1; }
  constexpr int Height() const { return bottom - top + 1; }
};

enum class Control {
  CloseButton, BypassButton, BypassLamp, OptionsButton, OptionsLamp, TrackLinkField, TrimSlider,
  TrimValueOffsets,
  B1Freq, B1Slope, B2Gain, B2Freq, B2Width, B3Gain, B3Freq, B3Width, B4Gain, B4Freq, B4Width,
  B5Gain, B5Freq, B5Width, B6Gain, B6Freq, B6Width, B7Freq, B7Slope, MonitorField,
  MeterLeft, MeterRight, ClipLeft, ClipRight, ClipPair, CurveRect, GraphArea,
  B1Button, B2Button, B3Button, B4Button, B5Button, B6Button, B7Button,
  B2Type, B3Type, B5Type, B6Type, HQButton, ABButton,
  Count,
};

// The one place each coordinate is written; the graph, the meters and the
// skin generator read their rectangles from here at compile time.
inline constexpr LayoutRect kLayout[static_cast<int>(Control::Count)] = {
    {604, 6, 633, 21},     // Close button
    {572, 101, 623, 128},  // Bypass button
    {572, 101, 623, 128},  // Bypass lamp
    {572, 133, 623, 160},  // Options button
    {572, 133, 623, 160},  // Options lamp
    {566, 172, 631, 197},  // Track link field
    {573, 230, 585, 340},  // Trim slider
    {-22, -19, 5, -108},   // Trim value offsets
    {15, 282, 78, 298},    // B1 Freq
    {15, 325, 78, 341},    // B1 Slope
    {92, 239, 155, 255},   // B2 Gain
    {92, 282, 155, 298},   // B2 Freq
    {92, 325, 155, 341},   // B2 Width
    {169, 239, 232, 255},  // B3 Gain
    {169, 282, 232, 298},  // B3 Freq
    {169, 325, 232, 341},  // B3 Width
    {246, 239, 309, 255},  // B4 Gain
    {246, 282, 309, 298},  // B4 Freq
    {246, 325, 309, 341},  // B4 Width
    {323, 239, 386, 255},  // B5 Gain
    {323, 282, 386, 298},  // B5 Freq
    {323, 325, 386, 341},  // B5 Width
    {400, 239, 463, 255},  // B6 Gain
    {400, 282, 463, 298},  // B6 Freq
    {400, 325, 463, 341},  // B6 Width
    {477, 282, 543, 298},  // B7 Freq
    {477, 325, 544, 341},  // B7 Slope, one wider than B7 Freq
    {558, 61, 630, 76},    // Monitor field
    {616, 239, 618, 342},  // Meter left
    {620, 239, 624, 342},  // Meter right
    {616, 227, 618, 235},  // Clip left
    {620, 227, 624, 235},  // Clip right
    {616, 227, 624, 235},  // Clip pair
    {26, 34, 534, 183},    // Curve rectangle
    {12, 34, 548, 183},    // Graph area
    {52, 211, 78, 230},    // B1 button
    {129, 211, 155, 230},  // B2 button
    {206, 211, 232, 230},  // B3 button
    {267, 211, 293, 230},  // B4 button
    {327, 211, 353, 230},  // B5 button
    {404, 211, 430, 230},  // B6 button
    {481, 211, 507, 230},  // B7 button
    {97, 211, 123, 230},   // B2 type
    {174, 211, 200, 230},  // B3 type
    {359, 211, 385, 230},  // B5 type
    {436, 211, 462, 230},  // B6 type
    {554, 34, 594, 49},    // HQ button
    {601, 34, 634, 49},    // A/B button
};

constexpr const LayoutRect& LayoutOf(Control c) { return kLayout[static_cast<int>(c)]; }

// The value field showing parameter p (2..20 and 33), or nullptr.
const LayoutRect* ValueFieldOf(int p);
// The channel button and type button of band 1..7 (type: nullptr for 1, 4, 7).
const LayoutRect& BandButton(int band);
const LayoutRect* TypeButton(int band);
// The trim value's text rectangle: the slider plus the offsets, side by side.
LayoutRect TrimValueRect();

constexpr int kEditorWidth = 642;
constexpr int kEditorHeight = 370;

}  // namespace kv
