// The host lines of an input script on the editor rig: "set" is the host's
// change, shown; "expect" reads the stored block; "transport" stops and
// runs the host; "snapshot" writes what the screen shows of the editor.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/soft/PngFile.h"
#include "tests/editor/ScriptedEditor.h"

namespace kv::test {
namespace {

TEST(ScriptLines, SetIsTheHostsChangeShownAndExpectReadsTheStoredWord) {
  ScriptedEditor e;
  const platform::SoftBitmap before = e.rig.desktop.WindowPixels(e.rig.editor.window);
  ASSERT_EQ(e.Play("set b2Gain=3.00\nexpect b2Gain=0.00"), "") << "the host's change stays out of the stored block";
  EXPECT_EQ(e.LiveText("b2Gain"), "3.00");
  EXPECT_NE(e.rig.desktop.WindowPixels(e.rig.editor.window).rgb, before.rgb) << "the editor shows it";
  ASSERT_EQ(e.Play("click left 140 243\nexpect b2Gain=3.25"), "") << "an edit goes into the stored block";
  EXPECT_EQ(e.Play("expect b2Gain=0.00"), "1: b2Gain is 3.25");
  EXPECT_EQ(e.Play("set loudness=11"), "1: not a parameter setting: loudness=11");
}

TEST(ScriptLines, TransportRunsAndStopsTheHost) {
  ScriptedEditor e;
  ASSERT_EQ(e.Play("transport 1\nclick left 597 146"), "");
  EXPECT_TRUE(e.rig.desktop.Menus().empty()) << "no Options menu while the host plays";
  ASSERT_EQ(e.Play("transport 0\nclick left 597 146\nmenu none"), "");
  EXPECT_EQ(e.rig.desktop.Menus().size(), 1u);
}

TEST(ScriptLines, SnapshotWritesWhatTheScreenShowsOfTheEditor) {
  ScriptedEditor e;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kv_snapshot_" + std::to_string(getpid()) + ".png")).string();
  ASSERT_EQ(e.Play("snapshot " + path), "");
  platform::SoftBitmap written;
  const bool read = platform::ReadPng(path.c_str(), written);
  std::filesystem::remove(path);
  ASSERT_TRUE(read);
  const platform::SoftBitmap shown = e.rig.desktop.ScreenPixels(e.rig.editor.window);
  EXPECT_EQ(written.width, shown.width);
  EXPECT_EQ(written.height, shown.height);
  EXPECT_EQ(written.rgb, shown.rgb);
}

}  // namespace
}  // namespace kv::test
