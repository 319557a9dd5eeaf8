// Preset files: one assignment's settings in a file of its own.
//
// Two kinds exist. A binary preset (.kvq) is exactly the single-assignment
// settings chunk the host stores for one assignment (320 bytes of version
// 003; older versions are read too). A text preset (.kvt) is described in
// settings/PresetText.h. Loading goes by content, never by name: a file that
// starts with a chunk header is a binary preset, anything else must be text.
// Saving goes by name: ".kvt" (any case) writes text, every other name the
// binary form. A save is a SafeOutput (settings/SafeOutput.h): complete or
// not at all, a link's file written, a FIFO written into, the mode kept, a
// read-only file refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "settings/PresetText.h"
#include "settings/SettingsChunk.h"

namespace kv {

// The largest preset file taken in, and the work block loading reads into.
constexpr size_t kPresetWorkBytes = 131072;

// Reads the whole file into `work`; `length` receives its size. Refuses a
// file that cannot be read, is no regular file (a FIFO, a device, a folder:
// refused at once, never waited on), is empty or is larger than `work`.
bool ReadWholeFile(const char* path, std::span<uint8_t> work, size_t& length, PresetStatus& status);

// Writes a whole file as a SafeOutput; on failure `path` is as it was. A
// FIFO that nobody reads is refused rather than waited on.
bool WriteWholeFile(const char* path, std::span<const uint8_t> bytes, PresetStatus& status);

// A preset file's content over `record` (text presets change only the words
// they name). `version` receives the chunk version of a binary preset, or 0
// for text. A binary preset with a word outside its table is refused, as a
// text one is, and leaves `record` as it was.
bool ParsePreset(std::span<const uint8_t> content, AssignmentRecord& record, int& version, PresetStatus& status);

// The largest preset SavePreset writes.
constexpr size_t kLongestSavedPreset = 4096;

// The bytes of `record` as a preset named `path`: text for ".kvt", the
// binary form otherwise; returns their length.
size_t FormatPreset(const char* path, const AssignmentRecord& record, std::span<uint8_t, kLongestSavedPreset> out);

// Writes `record` to `path` in the form its name asks for (above).
bool SavePreset(const char* path, const AssignmentRecord& record, PresetStatus& status);

// True for a name ending in ".kvt", in any case.
bool IsTextPresetName(const char* path);

}  // namespace kv
