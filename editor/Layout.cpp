/*
 * Finds a control's rectangle by parameter or band number. Parameter fields and band buttons are
 * reached by offset into kLayout, so the Control entries must stay in parameter and band order.
 */
#include "editor/Layout.h"

#include "params/ParamBlock.h"

namespace kv {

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
  // Each side shifts separately: 573 - 22, 230 - 19, 585 + 5 and 340 - 108 give {551, 211, 590,
  // 232}.
  return {s.left + o.left, s.top + o.top, s.right + o.right, s.bottom + o.bottom};
}

}  // namespace kv
