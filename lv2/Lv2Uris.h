// The plug-in's own URIs.
#pragma once

namespace kv {

constexpr char kPluginUri[] = "urn:karvelo:eq";
// The state property holding the settings as preset text.
constexpr char kSettingsUri[] = "urn:karvelo:eq#settings";
// The editor, an X11 UI.
constexpr char kUiUri[] = "urn:karvelo:eq#ui";

}  // namespace kv
