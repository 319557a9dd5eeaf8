/*
 * Makes a folder and its missing parents with the non-throwing filesystem calls, accepts one that
 * already exists, and turns trouble into a Failure.
 */
#include "tools/kvhost/Folders.h"

#include <filesystem>
#include <system_error>

#include "tools/kvhost/Failure.h"

namespace kvhost {

void MakeFolders(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error) Fail(path + ": cannot create the folder: " + error.message());
  if (!std::filesystem::is_directory(path, error)) Fail(path + ": cannot create the folder: a file is in the way");
}

}  // namespace kvhost
