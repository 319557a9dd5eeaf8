// Start-up's objects and folders, and shutdown's order.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "instance/ModuleFolder.h"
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
    EXPECT_NE(r.bitmaps[i], 0u) << SkinBitmapName(i);
    EXPECT_EQ(r.bitmapSizes[i].width, sizes[i].width) << SkinBitmapName(i);
    EXPECT_EQ(r.bitmapSizes[i].height, sizes[i].height) << SkinBitmapName(i);
  }
  for (platform::PenHandle pen : r.pens) EXPECT_NE(pen, 0u);
  EXPECT_NE(r.blackBrush, 0u);
  EXPECT_NE(r.trimFont, 0u);
  EXPECT_NE(r.plusMinusCursor, 0u);
  EXPECT_NE(host.module().editor.lock, 0u);
  EXPECT_FALSE(host.module().supplies.workBlockFailed);
  const size_t folder = std::strlen(host.module().moduleFolder);
  ASSERT_GT(folder, 0u);
  EXPECT_EQ(host.module().moduleFolder[folder - 1], '\\');
  EXPECT_STREQ(host.module().dataFolder + folder, "kveq\\");
}

// Shutdown gives everything back in its one order: the editor's window
// first, then the drag thread's handle once the thread has ended, the lock
// it draws under, the bitmaps in load order, the work block, the brush, the
// pens in creation order, the font and the cursor.
TEST(StartUp, ShutdownEndsTheDragThreadAndClosesTheEditorFirst) {
  FakeHost host;
  Module& m = host.module();
  int32_t slot = host.Create(0);
  host.Command(commandOpenEditor, slot, 0);
  ASSERT_TRUE(m.EditorExists());
  using Deletion = platform::SoftPlatform::Deletion;
  std::vector<Deletion> wanted = {{m.editor.window}, {m.dragThread}, {m.editor.lock}};
  for (platform::BitmapHandle bitmap : m.resources.bitmaps) wanted.push_back({bitmap});
  wanted.push_back({reinterpret_cast<platform::Handle>(m.supplies.workBlock)});
  wanted.push_back({m.resources.blackBrush});
  for (platform::PenHandle pen : m.resources.pens) wanted.push_back({pen});
  wanted.push_back({m.resources.trimFont});
  wanted.push_back({m.resources.plusMinusCursor});
  const size_t before = host.desktop().Deletions().size();

  host.Command(commandShutdown);  // the thread was never resumed: the one resume ends it
  const std::vector<Deletion> all = host.desktop().Deletions();
  ASSERT_EQ(all.size() - before, wanted.size());
  for (size_t i = 0; i < wanted.size(); ++i) {
    EXPECT_EQ(all[before + i].handle, wanted[i].handle) << i;
    EXPECT_FALSE(all[before + i].threadRunning) << i;
  }
  EXPECT_FALSE(m.EditorExists());
  EXPECT_EQ(m.dragThread, 0u);
  EXPECT_EQ(m.editorPlacement.left, 191);
  EXPECT_EQ(m.editorPlacement.width, 642);
}

}  // namespace
}  // namespace kv::test
