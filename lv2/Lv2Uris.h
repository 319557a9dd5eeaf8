// The plug-in's own URIs.
#pragma once

namespace kv {

constexpr char kPluginUri[] = "urn:karvelo:eq";
// The state property holding the settings as preset text.
constexpr char kSettingsUri[] = "urn:karvelo:eq#settings";
// The editor, an X11 UI.
constexpr char kUiUri[] = "urn:karvelo:eq#ui";
// The message between the plug-in and its editors that carries the words
// without a port, and its properties.
constexpr char kPortlessWordsUri[] = "urn:karvelo:eq#PortlessWords";
constexpr char kWordsUri[] = "urn:karvelo:eq#words";
constexpr char kSenderUri[] = "urn:karvelo:eq#sender";
constexpr char kSerialUri[] = "urn:karvelo:eq#serial";

}  // namespace kv
