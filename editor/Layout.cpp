#include "editor/Layout.h"

#include "params/ParamBlock.h"

namespace kv {
namespace {

constexpr LayoutRect kLayout[static_cast<int>(Control::Count)] = {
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

}  // namespace

const LayoutRect& LayoutOf(Control c) { return kLayout[static_cast<int>(c)]; }

const LayoutRect* ValueFieldOf(int p) {
  if (p >= b1Freq && p <= b7Slope)
    return &kLayout[static_cast<int>(Control::B1Freq) + (p - b1Freq)];
  if (p == monitor) return &LayoutOf(Control::MonitorField);
  return nullptr;
}

const LayoutRect& BandButton(int band) {
  return kLayout[static_cast<int>(Control::B1Button) + band - 1];
}

const LayoutRect* TypeButton(int band) {
  switch (band) {
    case 2: return &LayoutOf(Control::B2Type);
    case 3: return &LayoutOf(Control::B3Type);
    case 5: return &LayoutOf(Control::B5Type);
    case 6: return &LayoutOf(Control::B6Type);
    default: return nullptr;
  }
}

LayoutRect TrimValueRect() {
  const LayoutRect& s = LayoutOf(Control::TrimSlider);
  const LayoutRect& o = LayoutOf(Control::TrimValueOffsets);
  return {s.left + o.left, s.top + o.top, s.right + o.right, s.bottom + o.bottom};
}

}  // namespace kv
