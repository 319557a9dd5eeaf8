// Popup menus, the file dialogs and the shell's open.
#include "platform/win32/Win32Platform.h"

#include <commdlg.h>
#include <shellapi.h>

namespace kv::platform {
namespace {

HMENU Hmenu(MenuHandle menu) { return reinterpret_cast<HMENU>(menu); }
HWND Hwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }

// The record borrows the pointers in d and the dialog writes the chosen name straight into d.path,
// so d has to outlive the dialog call. The path buffer also supplies the initial file name, so it
// must hold a terminated string beforehand.
OPENFILENAMEA DialogRecord(WindowHandle owner, FileDialog& d, DWORD flags) {
  OPENFILENAMEA o{};
  o.lStructSize = sizeof o;
  o.hwndOwner = Hwnd(owner);
  o.lpstrFilter = d.filters;
  // Filters are counted from 1; 0 stands for the custom filter, which is not set here.
  o.nFilterIndex = static_cast<DWORD>(d.filterIndex);
  o.lpstrFile = d.path;
  o.nMaxFile = static_cast<DWORD>(d.pathSize);
  o.lpstrInitialDir = d.initialFolder;
  o.lpstrDefExt = d.defaultExtension;
  o.Flags = flags | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  return o;
}

}  // namespace

MenuHandle Win32Platform::CreatePopupMenu() { return reinterpret_cast<MenuHandle>(::CreatePopupMenu()); }

bool Win32Platform::AppendMenuItem(MenuHandle menu, uint32_t command, const char* text, uint32_t flags) {
  UINT how = MF_STRING;
  if (flags & kMenuChecked) how |= MF_CHECKED;
  if (flags & kMenuNewColumn) how |= MF_MENUBARBREAK;
  return AppendMenuA(Hmenu(menu), how, command, text) != 0;
}

bool Win32Platform::AppendMenuSeparator(MenuHandle menu) {
  return AppendMenuA(Hmenu(menu), MF_SEPARATOR, 0, nullptr) != 0;
}

// TRUE makes the number a zero-based position, separators included, and not a command. A position
// of -1 turns into the largest UINT, which clears the default.
void Win32Platform::SetMenuDefaultItem(MenuHandle menu, int position) {
  ::SetMenuDefaultItem(Hmenu(menu), static_cast<UINT>(position), TRUE);
}

uint32_t Win32Platform::TrackPopupMenu(MenuHandle menu, Point screen, bool rightButton, WindowHandle owner) {
  // TPM_RETURNCMD makes the call return the chosen command, and TPM_NONOTIFY keeps the menu from
  // sending its notifications to the owner.
  const UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY |
                     (rightButton ? TPM_RIGHTBUTTON : TPM_LEFTBUTTON);
  return static_cast<uint32_t>(::TrackPopupMenu(Hmenu(menu), flags, screen.x, screen.y, 0, Hwnd(owner), nullptr));
}

void Win32Platform::DestroyMenu(MenuHandle menu) { ::DestroyMenu(Hmenu(menu)); }

bool Win32Platform::ChooseFileToOpen(WindowHandle owner, FileDialog& d) {
  OPENFILENAMEA o = DialogRecord(owner, d, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  const bool chosen = GetOpenFileNameA(&o) != 0;
  // Cancelling leaves the caller's filter as it was.
  if (chosen) d.filterIndex = static_cast<int>(o.nFilterIndex);
  return chosen;
}

bool Win32Platform::ChooseFileToSave(WindowHandle owner, FileDialog& d) {
  // A new name is accepted as long as its folder exists; an existing file has to be confirmed by
  // the user.
  OPENFILENAMEA o = DialogRecord(owner, d, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
  const bool chosen = GetSaveFileNameA(&o) != 0;
  if (chosen) d.filterIndex = static_cast<int>(o.nFilterIndex);
  return chosen;
}

void Win32Platform::OpenDocument(WindowHandle owner, const char* path) {
  ShellExecuteA(Hwnd(owner), "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace kv::platform
