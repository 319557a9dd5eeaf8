// The assignment list: every assignment in use, by its host channel; the
// one chosen is shown, and with track link on the host selects its channel.
#include "editor/Menus.h"

namespace kv {

void OpenAssignmentList(Editor& e) {
  EditorSite& site = e.Site();
  EditorHost& host = e.Host();
  e.edit.Set(&EditGesture::editSlot, e.editorSlot.load());
  const platform::Point at = e.Platform().CursorPosition();
  host.MenuOpening();
  MenuContent content;
  AssignmentListContent(site.Slots(), host.FirstReturnChannel(), host.FirstOutputChannel(), e.editorSlot, content);
  const uint32_t command = TrackMenu(e, content, at, true);
  host.MenuClosed();
  const int32_t k = static_cast<int32_t>(command - commandFirstListEntry);
  if (command < commandFirstListEntry || k >= content.count || !e.Exists()) return;
  const int s = content.listedSlots[k];
  // The host may have removed the assignment while the menu was open.
  if (site.SlotAt(s).activeFlag != 1) return;
  if (e.trackLink == 1) host.SelectHostChannel(site.SlotAt(s).hostChannel);
  e.ShowEditor(s, 0);
}

}  // namespace kv
