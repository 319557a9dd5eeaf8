// CommitEditValue: every change of a value field or a marker ends here, on
// the window thread or the drag thread alike; every editor change is
// reported through ReportChange, and held drags begin and end here too.
#include <utility>

#include "editor/Editing.h"
#include "editor/FieldTable.h"

namespace kv {

void ReportChange(Editor& e, int p, int32_t value) {
  const int slot = e.editorSlot;
  if (e.Host().HostTakesChanges()) e.Host().ParameterChanged(slot, p, value);
  else e.Site().SlotAt(slot).stored.Set(p, value);
}

void BeginGesture(Editor& e, int p) {
  EndGesture(e);
  e.gestureSlot = e.editorSlot;
  e.gestureWord = p;
  e.Host().GestureBegan(e.gestureSlot, p);
}

void EndGesture(Editor& e) {
  if (e.gestureWord < 0) return;
  e.Host().GestureEnded(e.gestureSlot, std::exchange(e.gestureWord, -1));
}

void CommitEditValue(Editor& e) {
  // One copy: the word, its slot and its value of the same gesture.
  const EditGesture g = e.edit.Load();
  const int p = g.editedParam;
  if (!IsValueField(p)) return;
  const int slot = g.editSlot;
  const int32_t v = g.editValue;
  EditorSite& site = e.Site();
  site.SlotAt(slot).live.Set(p, v);
  site.Apply(slot, p);
  ReportChange(e, p, v);
  // The trim text leaves the program's font selected only inside its own
  // drawing; select the host's again in case another thread was there.
  e.Lock();
  e.Platform().SelectObject(e.context, e.Host().HostFont());
  e.DrawValueField(e.context, p, v, true);
  e.Unlock();
  site.ComputeResponse(slot, FieldBand(p));
}

}  // namespace kv
