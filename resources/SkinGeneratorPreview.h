// PNG views of the generated skin for people reviewing its look: every
// bitmap on its own, the cursor enlarged, and the face as the editor shows
// it with default values and with every control switched.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "resources/SkinGenerator.h"

namespace kv::skin {

struct PreviewSet {
  std::vector<std::pair<std::string, platform::SoftBitmap>> bitmaps;
  CursorMasks cursor;
};

bool WritePreviews(const PreviewSet& set, const char* folder);

}  // namespace kv::skin
