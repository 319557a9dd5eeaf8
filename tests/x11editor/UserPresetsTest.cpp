// The user's preset folder: where the data home puts it, and the link to
// the factory presets that it keeps up to date.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "x11editor/UserPresets.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

TEST(UserPresets, TheFolderFollowsTheDataHome) {
  const struct {
    const char* xdgDataHome;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/data", "/home/u", "/data/karvelo-eq/presets/"},
      {"/data/", "/home/u", "/data/karvelo-eq/presets/"},
      {nullptr, "/home/u", "/home/u/.local/share/karvelo-eq/presets/"},
      {"", "/home/u", "/home/u/.local/share/karvelo-eq/presets/"},
      {"relative/data", "/home/u/", "/home/u/.local/share/karvelo-eq/presets/"},
      {nullptr, "/", "/.local/share/karvelo-eq/presets/"},
      {nullptr, nullptr, ""},
      {"relative", "also/relative", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(UserPresetFolder(c.xdgDataHome, c.home), c.folder);
  }
}

TEST(UserPresets, TheFolderIsMadeWithALinkToTheFactoryPresetsThatFollowsTheBundle) {
  const fs::path root = fs::path(::testing::TempDir()) / "user_presets";
  fs::remove_all(root);
  const std::string folder = (root / "data/karvelo-eq/presets/").string();
  const fs::path link = fs::path(folder) / kFactoryPresetsLink;
  ASSERT_TRUE(PrepareUserPresetFolder(folder, (root / "old-bundle/kveq/").string()));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(fs::read_symlink(link), root / "old-bundle/kveq");
  // The bundle installed elsewhere: the link follows.
  ASSERT_TRUE(PrepareUserPresetFolder(folder, (root / "new-bundle/kveq").string()));
  EXPECT_EQ(fs::read_symlink(link), root / "new-bundle/kveq");
  // A folder of the user's by that name stays as it is.
  fs::remove(link);
  fs::create_directory(link);
  std::ofstream(link / "own.kvq") << "mine";
  ASSERT_TRUE(PrepareUserPresetFolder(folder, (root / "new-bundle/kveq").string()));
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_TRUE(fs::exists(link / "own.kvq"));
  // A data folder that cannot be made: no preset folder.
  std::ofstream((root / "file").string()) << "in the way";
  EXPECT_FALSE(PrepareUserPresetFolder((root / "file/karvelo-eq/presets/").string(), root.string()));
  fs::remove_all(root);
}

}  // namespace
}  // namespace kv
