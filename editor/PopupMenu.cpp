// Building, showing and removing one popup menu.
#include "editor/Menus.h"

namespace kv {

using namespace platform;

namespace {

// Every mouse message but the wheel.
constexpr uint32_t kMouseKinds[] = {kMsgMouseMove,          kMsgLeftButtonDown,         kMsgLeftButtonUp,
                                    kMsgLeftButtonDoubleClick, kMsgRightButtonDown,     kMsgRightButtonUp,
                                    kMsgRightButtonDoubleClick, kMsgMiddleButtonDown,   kMsgMiddleButtonUp,
                                    kMsgMiddleButtonDoubleClick};

// Takes one kind at a time until none is left, so other messages for the window, the wheel
// included, stay queued.
void RemovePendingMouseMessages(Platform& p, WindowHandle window) {
  QueuedMessage m;
  for (uint32_t kind : kMouseKinds)
    while (p.TakeMessage(window, kind, m)) {
    }
}

}  // namespace

uint32_t TrackMenu(Editor& e, const MenuContent& content, Point screen, bool rightButton) {
  Platform& p = e.Platform();
  // Read before the menu opens, because the host may close the editor while it is up; callers
  // check Exists or Shows afterwards.
  const WindowHandle owner = e.window;
  const MenuHandle menu = p.CreatePopupMenu();
  // A menu that can't be created looks to the caller like one closed without a choice.
  if (menu == 0) return 0;
  for (int i = 0; i < content.count; ++i) {
    const MenuEntry& entry = content.entries[i];
    if (entry.separator) {
      p.AppendMenuSeparator(menu);
      continue;
    }
    p.AppendMenuItem(menu, entry.command, entry.text,
                     (entry.checked ? kMenuChecked : 0u) | (entry.newColumn ? kMenuNewColumn : 0u));
  }
  // A position, not a command. It matches the index in entries because each entry, separators
  // included, adds exactly one item.
  if (content.defaultPosition >= 0) p.SetMenuDefaultItem(menu, content.defaultPosition);
  const uint32_t command = p.TrackPopupMenu(menu, screen, rightButton, owner);
  p.DestroyMenu(menu);
  // Otherwise a click on the editor that only meant to close the menu could reach OnLeftButtonDown
  // and change a control.
  RemovePendingMouseMessages(p, owner);
  return command;
}

}  // namespace kv
