// The generator's output files: BMP and CUR files as the resource compiler
// takes them, the resource script for the Windows build and the C++ table
// that embeds the same bytes in the Linux build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/soft/SoftBitmap.h"
#include "resources/SkinGenerator.h"

namespace kv::skin {

struct ResourceFile {
  std::string name;      // resource name
  bool cursor = false;   // else a bitmap
  std::string fileName;  // beside the script
  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> BmpFileBytes(const platform::SoftBitmap& bitmap);
std::vector<uint8_t> CurFileBytes(const CursorMasks& masks, int hotSpotX, int hotSpotY);
std::string ResourceScript(const std::vector<ResourceFile>& files, const char* manifestFile);
std::string EmbeddedSource(const std::vector<ResourceFile>& files);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteFile(const std::string& path, const std::string& text);

}  // namespace kv::skin
