/*
 * Builds a folder path from two environment values by string work alone, then prepares that folder
 * on disk and puts a link in it, with failures of the disk calls reported through an error_code.
 */
#include "x11editor/UserPresets.h"

#include <filesystem>
#include <system_error>

namespace kv {

namespace {

bool Absolute(const char* folder) { return folder != nullptr && folder[0] == '/'; }

// "" for the root.
std::string WithoutTrailingSlashes(std::string folder) {
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string UserPresetFolder(const char* xdgDataHome, const char* home) {
  std::string data;
  if (Absolute(xdgDataHome)) data = WithoutTrailingSlashes(xdgDataHome);
  else if (Absolute(home)) data = WithoutTrailingSlashes(home) + "/.local/share";
  else return "";
  return data + "/karvelo-eq/presets/";
}

bool PrepareUserPresetFolder(const std::string& folder, const std::string& factoryFolder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(folder, error);
  // create_directories also returns false when the folder already exists, so this test decides
  // instead.
  if (!fs::is_directory(folder, error)) return false;
  const fs::path link = fs::path(folder) / kFactoryPresetsLink;
  const fs::path factory = WithoutTrailingSlashes(factoryFolder);
  // symlink_status looks at the link itself, so a link whose target is gone still counts as a link
  // here.
  const fs::file_status status = fs::symlink_status(link, error);
  if (fs::is_symlink(status)) {
    if (fs::read_symlink(link, error) == factory) return true;
    fs::remove(link, error);
  } else if (fs::exists(status)) {
    return true;
  }
  // Without it only the user's own presets are offered; saving still works.
  fs::create_directory_symlink(factory, link, error);
  return true;
}

}  // namespace kv
