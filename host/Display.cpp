// What the module draws in the open editor on its own: the response graph
// after parameter changes and the output meters as the play position moves.
#include "graph/GraphDrawing.h"
#include "host/Module.h"
#include "params/ApplyParameter.h"

namespace kv {

namespace {
// Meter columns (3 pixels wide), their common bottom and the clip marks.
constexpr int kMeterColumns[2] = {616, 620};
// The bars' bottom is exclusive: rows 239..341 make 103 steps, and level 104 also lights the clip
// mark.
constexpr int kMeterTop = 239, kMeterBottom = 342, kClipTop = 227, kClipRows = 9;
constexpr int kMeterWidth = 3;
constexpr LayoutRect kMeterArea = {616, kClipTop, 624, kMeterBottom};
}  // namespace

// The slot argument is ignored: the assignment shown in the editor is the one computed and drawn.
void Module::ComputeResponse(int, int band) {
  LockDrawing();
  // Read once, so the checks, the cached rows and the drawing refer to the same slot even if
  // editorSlot changes meanwhile.
  const int s = editorSlot;
  if (assignmentCount != 0 && IsSlot(s) && slots[s].activeFlag != 0 && EditorExists()) {
    const Assignment& a = slots[s];
    // The band rows are kept per slot, but the totals are shared by all slots, so they are drawn
    // under the same lock before another computation replaces them.
    ComputeBandResponse(responses[s], totals, a.live, a.derived, a.coefficients, band);
    GraphTools tools{platform, editor.context, resources.bitmaps[kMainBit],
                     {resources.bitmaps[kBack6Bit], resources.bitmaps[kBack12Bit], resources.bitmaps[kBack24Bit]},
                     {}, {}, {}, resources.pens[kBandOffPen]};
    for (int mode = 1; mode <= 5; ++mode) {
      tools.curvePens[mode] = resources.pens[CurvePen(mode)];
      tools.curveColors[mode] = SkinPenColor(CurvePen(mode));
    }
    GraphState state{a.live.Get(monitor), a.live.Get(graphRange), a.derived.pixelsPerDb, {}, {}, {}};
    for (int b = 1; b <= 7; ++b) {
      // The band pens have consecutive indices: band 1 uses kBand1Pen itself and band 7 the sixth
      // after it.
      tools.markerPens[b] = resources.pens[kBand1Pen + b - 1];
      state.modes[b] = LiveWord(a.live, ModeParam(b));
      state.handleX[b] = a.derived.handleX[b];
      state.handleY[b] = a.derived.handleY[b];
    }
    DrawGraph(tools, totals, state);
  }
  UnlockDrawing();
}

void Module::RefreshMeterArea(int slot) {
  LockDrawing();
  if (IsSlot(slot) && slots[slot].activeFlag != 0 && EditorExists())
    editor.CopySkinRect(editor.context, kMeterArea, resources.bitmaps[kMainBit]);
  UnlockDrawing();
}

void Module::DrawMeters(uint32_t position) {
  if (assignmentCount == 0 || TransportState() != 1) return;
  DrawDueMeters(position);
}

// Draws each channel as a bar from the strip with plain skin above it, so a falling level is
// erased without repainting the whole meter. Level 40 puts strip rows 76..115 on rows 302..341 and
// skin on rows 239..301.
void Module::DrawDueMeters(uint32_t position) {
  int32_t levels[2];
  LockDrawing();
  const int s = editorSlot;
  // TakeDue stands last in the chain, so no meter entry is taken when the other conditions rule
  // out drawing.
  if (EditorExists() && IsSlot(s) && slots[s].activeFlag != 0 && slots[s].live.Get(bypass) == 0 &&
      slots[s].meter.TakeDue(position, levels[0], levels[1])) {
    const platform::BitmapHandle strip = resources.bitmaps[kMeterBit];
    const platform::BitmapHandle skin = resources.bitmaps[kMainBit];
    for (int ch = 0; ch < 2; ++ch) {
      const int x = kMeterColumns[ch];
      const int level = levels[ch] < 0 ? 0 : (levels[ch] > 104 ? 104 : levels[ch]);
      // The strip's bar for level L is its rows 116 - L .. 115.
      if (level > 0)
        editor.DrawBitmapPart(editor.context, {x, kMeterBottom - level, x + kMeterWidth - 1, kMeterBottom - 1},
                              strip, 0, 116 - level);
      // From level 103 on no row is left above the bar, and the rectangle would end above its own
      // top.
      if (level < 103)
        editor.CopySkinRect(editor.context, {x, kMeterTop, x + kMeterWidth - 1, kMeterTop + 103 - level - 1}, skin);
      // Nothing in this method erases the mark again, so it stays lit through lower levels;
      // RefreshMeterArea covers its rows and clears it.
      if (level >= 104)
        editor.DrawBitmapPart(editor.context, {x, kClipTop, x + kMeterWidth - 1, kClipTop + kClipRows - 1}, strip, 0, 1);
    }
  }
  UnlockDrawing();
}

}  // namespace kv
