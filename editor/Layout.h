// The editor's layout: every control is a fixed rectangle of the 642 x 370
// face, in client coordinates, inclusive on all four sides (a bitmap copied
// into one covers right - left + 1 by bottom - top + 1 pixels).
#pragma once

namespace kv {

struct LayoutRect {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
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

const LayoutRect& LayoutOf(Control c);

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
