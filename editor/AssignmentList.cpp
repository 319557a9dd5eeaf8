// The assignment list: every assignment in use, by its host channel; the
// one chosen is shown, and with track link on the host selects its channel.
#include "editor/HostCodes.h"
#include "editor/Menus.h"

namespace kv {

void OpenAssignmentList(Editor& e) {
  EditorSite& site = e.Site();
  e.edit.editSlot = e.editorSlot.load();
  const platform::Point at = e.Platform().CursorPosition();
  site.SendHostCode(codePopupOpening);
  MenuContent content;
  AssignmentListContent(site.Slots(), site.FirstReturnChannel(), site.FirstOutputChannel(), e.editorSlot, content);
  const uint32_t command = TrackMenu(e, content, at, true);
  site.SendHostCode(codePopupClosed);
  const int32_t k = static_cast<int32_t>(command - commandFirstListEntry);
  if (command < commandFirstListEntry || k >= content.count || !e.Exists()) return;
  const int s = content.listedSlots[k];
  // The host may have removed the assignment while the menu was open.
  if (site.SlotAt(s).activeFlag != 1) return;
  if (e.trackLink == 1) site.SendHostCode(codeSelectChannel, site.SlotAt(s).hostChannel);
  e.ShowEditor(s, 0);
}

}  // namespace kv
