// Where the editor's users keep their presets. The plug-in's kveq folder
// holds the factory presets, but a system install makes it read-only and a
// reinstall replaces it, so users save theirs in their own data folder,
// $XDG_DATA_HOME/karvelo-eq/presets (~/.local/share/karvelo-eq/presets when
// XDG_DATA_HOME names no absolute folder). A link there, "Factory presets",
// leads to the plug-in's, so that every file dialog offers both.
#pragma once

#include <string>

namespace kv {

constexpr char kFactoryPresetsLink[] = "Factory presets";

// The folder, ending in '/', from the values of XDG_DATA_HOME and HOME
// (either may be null); "" when neither names an absolute folder.
std::string UserPresetFolder(const char* xdgDataHome, const char* home);

// Makes the folder (and the folders above it) and in it the link to
// `factoryFolder`, made again when it leads elsewhere (the plug-in moved); a
// file or folder of the user's by that name stays. False when the folder
// cannot be made.
bool PrepareUserPresetFolder(const std::string& folder, const std::string& factoryFolder);

}  // namespace kv
