// The value list of a field: every value of its table, the one shown
// checked, the default in bold.
#include "editor/Editing.h"
#include "editor/Menus.h"

namespace kv {

void OpenValueList(Editor& e) {
  EditState& s = e.edit;
  EditorHost& host = e.Host();
  const int slot = e.editorSlot;
  s.Set(&EditGesture::editSlot, slot);
  const platform::Point at = e.Platform().CursorPosition();
  host.MenuOpening();
  MenuContent content;
  const EditGesture field = s.Load();
  const int32_t minimum = field.minimum;
  ValueListContent(s.valueTable, minimum, field.maximum, field.editValue, field.defaultValue, content);
  const uint32_t command = TrackMenu(e, content, at, true);
  host.MenuClosed();
  const int32_t k = static_cast<int32_t>(command - commandFirstListEntry);
  // While the menu was open the host may have closed the editor or shown
  // another assignment: the choice belongs to the field that is gone.
  if (command < commandFirstListEntry || k >= content.count || !e.Shows(slot)) return;
  const int32_t v = minimum + k;
  if (v == s.Load().editValue) return;
  s.Set(&EditGesture::editValue, v);
  CommitEditValue(e);
  s.Set(&EditGesture::editedParam, 0);
}

}  // namespace kv
