// The on/off buttons and switches. Each press redraws its control at once,
// applies and reports the change and ends with code 23 to the host.
#include "editor/BandMemories.h"
#include "editor/Editing.h"
#include "editor/Menus.h"
#include "params/ParamTable.h"

namespace kv {

using namespace platform;

namespace {

Assignment& Shown(Editor& e) { return e.Site().SlotAt(e.editorSlot); }

// The control of word w after its live word was set to v.
void Redraw(Editor& e, int w, int32_t v) { e.DrawWord(w, v); }

void Done(Editor& e) { e.Host().EditFinished(); }

void ApplyReportAndRedrawBand(Editor& e, int p, int32_t v, int band) {
  EditorSite& site = e.Site();
  site.Apply(e.editorSlot, p);
  ReportChange(e, p, v);
  site.ComputeResponse(e.editorSlot, band);
  Done(e);
}

}  // namespace

void PressBypass(Editor& e) {
  EditorSite& site = e.Site();
  Assignment& a = Shown(e);
  const int32_t on = a.live.Get(bypass) != 0 ? 0 : 1;
  a.live.Set(bypass, on);
  Redraw(e, bypass, on);
  if (on == 1 && e.Host().TransportState() == 1) site.RefreshMeterArea(e.editorSlot);
  // Processing reads the word itself: nothing to apply.
  ReportChange(e, bypass, on);
  Done(e);
}

void PressTrackLink(Editor& e) {
  if (!e.Host().HostHasTracks()) return;
  const LayoutRect& field = LayoutOf(Control::TrackLinkField);
  if (e.edit.Load().mouseX <= field.left + (field.right - field.left) / 4) {
    OpenAssignmentList(e);
    Done(e);
    return;
  }
  // Kept by the settings, not a parameter: nothing is reported.
  e.trackLink = e.trackLink == 0 ? 1 : 0;
  if (e.trackLink == 1) e.CopySkinRect(e.context, field, e.Skin());
  else e.DrawButtonBitmap(e.context, field, e.Bitmap(kTracklinkBtnBit));
  e.DrawChannelLabel();
  Done(e);
}

void PressBandButton(Editor& e, int band) {
  Assignment& a = Shown(e);
  const int p = ModeParam(band);
  const int32_t mode = ModeAfterPress(a.live.Get(p), a.rememberedMode[band]);
  a.live.Set(p, mode);
  Redraw(e, p, mode);
  ApplyReportAndRedrawBand(e, p, mode, band);
}

void SwitchAllBands(Editor& e, int band) {
  EditorSite& site = e.Site();
  Assignment& a = Shown(e);
  int32_t modes[8] = {};
  for (int b = 1; b <= 7; ++b) modes[b] = a.live.Get(ModeParam(b));
  const int32_t before[8] = {modes[0], modes[1], modes[2], modes[3], modes[4], modes[5], modes[6], modes[7]};
  if (!SwitchAllBandModes(band, modes, a.allBandsMemory)) return;
  for (int b = 1; b <= 7; ++b) {
    if (modes[b] == before[b]) continue;
    a.live.Set(ModeParam(b), modes[b]);
    Redraw(e, ModeParam(b), modes[b]);
    ReportChange(e, ModeParam(b), modes[b]);
  }
  site.Apply(e.editorSlot, -1);
  site.ComputeResponse(e.editorSlot, -1);
  Done(e);
}

void RightPressBandButton(Editor& e, int band) {
  Assignment& a = Shown(e);
  const int p = ModeParam(band);
  const int32_t mode = NextChannelMode(a.live.Get(p));
  a.live.Set(p, mode);
  if (mode >= 1 && mode <= 5) Redraw(e, p, mode);
  ApplyReportAndRedrawBand(e, p, mode, band);
}

void PressTypeButton(Editor& e, int band) {
  Assignment& a = Shown(e);
  const int p = TypeParam(band);
  const int32_t type = a.live.Get(p) != 0 ? 0 : 1;
  a.live.Set(p, type);
  Redraw(e, p, type);
  ApplyReportAndRedrawBand(e, p, type, band);
}

void PressHQ(Editor& e) {
  EditorSite& site = e.Site();
  Assignment& a = Shown(e);
  const LayoutRect& button = LayoutOf(Control::HQButton);
  const int32_t on = a.live.Get(hq) != 0 ? 0 : 1;
  if (on == 1) e.DrawButtonBitmap(e.context, button, e.Bitmap(kHQOnButtonBit));
  else e.CopySkinRect(e.context, button, e.Skin());
  a.live.Set(hq, on);
  site.Apply(e.editorSlot, hq);
  // Without HQ the cuts offer 6 and 12 dB only: steeper slopes come back to 12.
  if (on == 0) {
    for (const auto& [slope, band] : {std::pair{int{b1Slope}, 1}, std::pair{int{b7Slope}, 7}}) {
      if (a.live.Get(slope) <= 1) continue;
      a.live.Set(slope, 1);
      site.Apply(e.editorSlot, slope);
      ReportChange(e, slope, 1);
      e.DrawValueField(e.context, slope, 1, true);
      site.ComputeResponse(e.editorSlot, band);
    }
  }
  a.stored.Set(hq, on);  // kept with the settings, never reported
  Done(e);
}

void PressAB(Editor& e) {
  EditorSite& site = e.Site();
  Assignment& a = Shown(e);
  const bool onB = a.live.Get(abSelect) != 0;
  if (e.Platform().AsyncKeyDown(kVirtualKeyControl)) {
    // The memory shown is copied into the other one; nothing else changes.
    (onB ? a.memoryA : a.memoryB).CopyMemoryWordsFrom(onB ? a.memoryB : a.memoryA);
  } else {
    ParamBlock& leaving = onB ? a.memoryB : a.memoryA;
    const ParamBlock& coming = onB ? a.memoryA : a.memoryB;
    a.live.Set(abSelect, onB ? 0 : 1);
    Redraw(e, abSelect, onB ? 0 : 1);
    leaving.CopyMemoryWordsFrom(a.live);
    a.live.CopyMemoryWordsFrom(coming);
    if (!e.Host().HostTakesChanges()) a.stored.CopyMemoryWordsFrom(coming);
  }
  site.Apply(e.editorSlot, -1);
  ReportChange(e, abSelect, a.live.Get(abSelect));
  e.ShowEditor(e.editorSlot, 0);  // every value of the other memory shows
  Done(e);
}

void ClearClips(Editor& e) {
  e.CopySkinRect(e.context, LayoutOf(Control::ClipPair), e.Skin());
}

void CycleGraphRange(Editor& e) {
  EditorSite& site = e.Site();
  Assignment& a = Shown(e);
  const int32_t range = a.live.Get(graphRange);
  if (range >= 0 && range <= 2) a.live.Set(graphRange, (range + 1) % 3);
  site.Apply(e.editorSlot, graphRange);
  a.stored.Set(graphRange, a.live.Get(graphRange));  // kept with the settings, never reported
  site.ComputeResponse(e.editorSlot, -1);
  Done(e);
}

}  // namespace kv
