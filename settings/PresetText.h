// The text preset (.kvt): one assignment's settings in a form people can
// read, edit and diff.
//
//   KARVELO EQUALIZER PRESET 003
//   bypass = off
//   trim = 0.00
//   b1Freq = 16
//   ...                    every word 0..35 in parameter order: bypass,
//   monitor = All          memory A's words 1..33, hq, abSelect
//   hq = on
//   abSelect = A
//   [B]
//   trim = 0.00            memory B's words 1..33
//   ...
//   end                    the closing line
//
// Words are named by their code names and valued by the texts the editor
// shows (ValueToText): table texts, "off"/"LR"/"L"/"R"/"M"/"S" for channel
// modes, "shelf"/"peak", "on"/"off", "A"/"B", graph range "6"/"12"/"24".
// A file carries what a single-assignment chunk carries except the host's
// channel and tag, which belong to the host's project, not to a preset.
//
// Reading is lenient where editors differ and strict about content: the
// header line may lose its trailing spaces, lines may end in CR LF, blank
// lines and lines starting with # are skipped, spaces around "=" are free.
// A word left out keeps the value it had before (so a file may name only the
// words it changes); the [B] section is optional. Unknown names, a name given
// twice in a section, a word in the wrong section and a text that is not one
// of the word's values are refused with "Improper Preset Format!" and the
// line number.
//
// A text cut short is refused at any byte: every line must end with a line
// end, and the file with the closing line "end" (only blank lines and
// comments may follow it). Files written before the closing line existed,
// user presets and the settings hosts kept in their projects, still load:
// without "end" a file is taken when it names every word (in both sections)
// as those builds wrote them, so only a partial file needs the closing line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "settings/SettingsChunk.h"

namespace kv {

constexpr char kImproperPresetFormat[] = "Improper Preset Format!";

struct PresetStatus {
  bool ok = true;
  int line = 0;  // the line a text preset was refused at, else 0
  char message[256] = {};
};

// Parses a text preset over `record`; on refusal `record` is unchanged.
bool ParsePresetText(std::span<const uint8_t> text, AssignmentRecord& record, PresetStatus& status);

// The text of `record`; returns its length, or 0 when `out` is too small.
// Memory B is always written in full, so a file restores exactly.
size_t FormatPresetText(const AssignmentRecord& record, std::span<char> out);

// Fills `status` as a refusal; the message is "Improper Preset Format!"
// followed by the line (when given) and the reason.
void RefusePreset(PresetStatus& status, int line, const char* reason);

}  // namespace kv
