// Start-up's objects and folders, and shutdown's order.
#include <gtest/gtest.h>

#include <cstring>

#include "host/ModuleFolder.h"
#include "tests/fixtures/FakeHost.h"

namespace kv::test {
namespace {

TEST(StartUp, TheModuleFolderIsCutAfterItsLastBackslash) {
  // The cut works in the buffer itself. Without a usable backslash one is appended, so the result
  // grows by a character, and an empty path becomes the root of drive C.
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {{"D:\\Audio\\Effects\\mod.dll", "D:\\Audio\\Effects\\"},
               {"", "C:\\"},
               {"mod.dll", "mod.dll\\"},
               {"\\mod.dll", "\\mod.dll\\"},  // the first character is never a cut point
               {"D:\\", "D:\\"}};
  for (const Case& c : cases) {
    char buffer[260] = {};
    std::strcpy(buffer, c.path);
    CutToFolder(buffer);
    EXPECT_STREQ(buffer, c.folder) << c.path;
  }
}

TEST(StartUp, LoadsEveryBitmapWithItsSizeAndCreatesTheDrawingObjects) {
  FakeHost host;
  const DrawingResources& r = host.module().resources;
  const platform::Size sizes[kSkinBitmapCount] = {
      {642, 370}, {52, 28}, {52, 28}, {3, 118}, {28, 21}, {28, 21}, {28, 21}, {28, 21},
      {28, 21},   {27, 20}, {41, 16}, {35, 17}, {66, 26}, {537, 150}, {537, 150}, {537, 150}};
  for (int i = 0; i < kSkinBitmapCount; ++i) {
    // 0 is the handle of an object that was not created. The bitmap's name is printed so a failure
    // tells which one is absent.
    EXPECT_NE(r.bitmaps[i], 0u) << SkinBitmapName(i);
    EXPECT_EQ(r.bitmapSizes[i].width, sizes[i].width) << SkinBitmapName(i);
    EXPECT_EQ(r.bitmapSizes[i].height, sizes[i].height) << SkinBitmapName(i);
  }
  for (platform::PenHandle pen : r.pens) EXPECT_NE(pen, 0u);
  EXPECT_NE(r.blackBrush, 0u);
  EXPECT_NE(r.trimFont, 0u);
  EXPECT_NE(r.plusMinusCursor, 0u);
  EXPECT_NE(host.module().editor.lock, 0u);
  EXPECT_FALSE(host.module().workBlockFailed);
  // The data folder begins with the module folder, so skipping that many characters leaves only
  // the part added to it. The length must be above 0 before the last character is read.
  const size_t folder = std::strlen(host.module().moduleFolder);
  ASSERT_GT(folder, 0u);
  EXPECT_EQ(host.module().moduleFolder[folder - 1], '\\');
  EXPECT_STREQ(host.module().dataFolder + folder, "kveq\\");
}

TEST(StartUp, ShutdownEndsTheDragThreadAndClosesTheEditorFirst) {
  FakeHost host;
  int32_t slot = host.Create(0);
  // Opens the editor, and the assertion below makes sure that shutdown has a window to close.
  host.Command(6, slot, 0);
  ASSERT_TRUE(host.module().EditorExists());
  host.Command(1);  // the thread was never resumed: the one resume ends it
  EXPECT_FALSE(host.module().EditorExists());
  EXPECT_EQ(host.module().dragThread, 0u);
  // The placement is read after the window is gone, so it must have been kept in the module. Its
  // width is that of the main bitmap.
  EXPECT_EQ(host.module().editorPlacement.left, 191);
  EXPECT_EQ(host.module().editorPlacement.width, 642);
  EXPECT_EQ(host.module().resources.bitmaps[kMainBit], 0u);
}

}  // namespace
}  // namespace kv::test
