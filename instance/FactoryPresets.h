// The factory presets as a format without preset files of its own offers
// them: each as the text of the .kvt file the module writes for it (a new
// assignment at 48 kHz with high quality on, then the preset's words), so
// that choosing one in a host sets what loading that file sets.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>

#include "lv2/Presets.h"

namespace kv {

constexpr int kFactoryPresetCount = static_cast<int>(std::size(kBundledPresets));

// Preset `index`'s text; its length, or 0 when `out` is too small or there
// is no such preset.
size_t FactoryPresetText(int index, std::span<char> out);

}  // namespace kv
