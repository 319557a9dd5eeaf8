// The Options menu: help, the preset files and the About box. The button
// looks pressed while its menu is open.
#include "editor/About.h"
#include "editor/Menus.h"
#include "editor/PresetDialogs.h"

namespace kv {

void OpenOptionsMenu(Editor& e) {
  const platform::Point at = e.Platform().CursorPosition();
  e.DrawButtonBitmap(e.context, LayoutOf(Control::OptionsLamp), e.Bitmap(kOptionsBtnBit));
  MenuContent content;
  OptionsMenuContent(content);
  const uint32_t command = TrackMenu(e, content, {at.x + 4, at.y + 4}, false);
  if (!e.Exists()) return;  // closed by the host while the menu was open
  e.CopySkinRect(e.context, LayoutOf(Control::OptionsButton), e.Skin());
  switch (command) {
    case commandAbout: ShowAbout(e); break;
    case commandHelp: OpenManual(e); break;
    case commandLoadPresets: LoadPresets(e); break;
    case commandSavePresets: SavePresets(e); break;
    default: break;
  }
}

}  // namespace kv
