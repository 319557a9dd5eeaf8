/*
 * Paints both output meters from one strip bitmap and the skin. Each channel's level is clamped,
 * then splits its column into a bar below and restored skin above, so a falling level erases the
 * old bar without clearing the column first. One lock spans both channels.
 */
#include "editor/MeterDrawing.h"

#include <algorithm>

#include "dsp/MeterQueue.h"
#include "resources/SkinResources.h"

namespace kv {
namespace {

// Both bars are drawn as wide as the meter strip.
constexpr int kStripWidth = resources::kBitmapResources[kMeterBit].width;

struct MeterColumn {
  Control meter, clip;
};
constexpr MeterColumn kColumns[2] = {{Control::MeterLeft, Control::ClipLeft}, {Control::MeterRight, Control::ClipRight}};

}  // namespace

LayoutRect MeterArea() {
  const LayoutRect& clips = LayoutOf(Control::ClipPair);
  const LayoutRect& left = LayoutOf(Control::MeterLeft);
  const LayoutRect& right = LayoutOf(Control::MeterRight);
  return {std::min(clips.left, left.left), clips.top, std::max(clips.right, right.right),
          std::max(left.bottom, right.bottom)};
}

void DrawMeterLevels(Editor& e, const int32_t levels[2]) {
  const platform::BitmapHandle strip = e.Bitmap(kMeterBit);
  e.Lock();
  for (int ch = 0; ch < 2; ++ch) {
    const LayoutRect& meter = LayoutOf(kColumns[ch].meter);
    const LayoutRect& clip = LayoutOf(kColumns[ch].clip);
    const int left = meter.left, right = meter.left + kStripWidth - 1;
    // Level 30 fills rows 312..341 and restores 239..311; row 342 is touched by neither copy.
    const int level = std::clamp(levels[ch], 0, kMeterSteps);
    // The bar ends one row above the column's bottom; the skin shows above it.
    if (level > 0)
      e.DrawBitmapPart(e.context, {left, meter.bottom - level, right, meter.bottom - 1}, strip, 0,
                       resources::kMeterStripRowBelowBar - level);
    // The column spans 103 rows from top to bottom, so at levels 103 and 104 no skin row is left
    // and the rectangle would be upside down.
    if (level < meter.bottom - meter.top)
      e.CopySkinRect(e.context, {left, meter.top, right, meter.bottom - level - 1}, e.Skin());
    if (level >= kMeterSteps)
      e.DrawBitmapPart(e.context, {clip.left, clip.top, clip.left + kStripWidth - 1, clip.bottom}, strip, 0,
                       resources::kMeterStripClipRow);
  }
  e.Unlock();
}

void RestoreMeterArea(Editor& e) { e.CopySkinRect(e.context, MeterArea(), e.Skin()); }

}  // namespace kv
