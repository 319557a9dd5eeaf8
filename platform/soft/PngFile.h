// PNG files of soft surfaces: 8-bit RGB, no time stamp or other chunk that
// would make two writes of the same pixels differ.
#pragma once

#include "platform/soft/SoftBitmap.h"

namespace kv::platform {

bool WritePng(const SoftBitmap& bitmap, const char* path);
// Any PNG, converted to 8-bit RGB; false on a missing or bad file.
bool ReadPng(const char* path, SoftBitmap& bitmap);

}  // namespace kv::platform
