// The editor window as the host's commands drive it: opening a free slot,
// a placement from a chunk, a window the host destroys, removal, the host's
// channel selection, new assignments, the A/B redraw and the refresh.
#include <gtest/gtest.h>

#include "editor/Layout.h"
#include "params/ParamTable.h"
#include "settings/ChunkReader.h"
#include "settings/ChunkWriter.h"
#include "tests/fixtures/FakeHost.h"
#include "tests/host/ScriptedModuleEditor.h"

namespace kv::test {
namespace {

platform::Rect ScreenRectOf(FakeHost& host) {
  platform::SoftPlatform::WindowState w;
  EXPECT_TRUE(host.desktop().DescribeWindow(host.module().editor.window, w));
  return w.screen;
}

// A damaged chunk's editor words open the editor at its default place, at
// its own size, whatever they hold.
TEST(EditorWindow, AnImplausiblePlacementFromAChunkOpensAtTheDefaultPlace) {
  const EditorWords damaged[] = {
      {10, 20, INT32_MAX, 370, 1}, {0, 0, 100000, 100000, 1}, {INT32_MAX, INT32_MAX, 642, 370, 1},
      {-5000, 20, 642, 370, 1},    {10, 20, 641, 370, 1},     {10, 20, -642, -370, 1},
  };
  for (const EditorWords& words : damaged) {
    SCOPED_TRACE(testing::Message() << words.left << ',' << words.top << ' ' << words.width << 'x' << words.height);
    FakeHost host;
    AssignmentRecord r;
    r.slot = 2;
    r.editor = words;
    std::vector<uint8_t> chunk(AllAssignmentsBytes(1));
    WriteAllAssignments(std::span(&r, 1), chunk);
    std::copy(chunk.begin(), chunk.end(), host.chunk().begin());
    host.Command(10, -1);
    EXPECT_EQ(host.record().cmdIndex, 0);
    ASSERT_TRUE(host.module().EditorExists());
    const platform::Rect screen = ScreenRectOf(host);
    EXPECT_EQ(screen.left, 191);
    EXPECT_EQ(screen.top, 80);
    EXPECT_EQ(screen.right - screen.left, 642);
    EXPECT_EQ(screen.bottom - screen.top, 370);
  }
}

// The host destroys the editor's window in the middle of a held field drag:
// the module forgets the window, frees the cursor, keeps the window's place,
// writes "no editor" into the chunk, and the next command 6 opens a new
// window there.
TEST(EditorWindow, AWindowDestroyedByTheHostIsForgotten) {
  ScriptedModuleEditor e;
  FakeHost& host = e.host;
  ASSERT_EQ(e.Play("move 150 290\ndown left\nwait 400"), "");
  platform::Rect confinement;
  ASSERT_TRUE(host.desktop().CursorConfinement(confinement)) << "the drag holds the cursor";
  const platform::Rect placed = ScreenRectOf(host);
  host.desktop().DestroyWindow(host.module().editor.window);

  EXPECT_FALSE(host.module().EditorExists());
  EXPECT_FALSE(host.desktop().CursorConfinement(confinement)) << "the cursor is free";
  EXPECT_EQ(host.module().editorPlacement.left, placed.left);
  EXPECT_EQ(host.module().editorPlacement.top, placed.top);
  host.Command(11, -1);
  SettingsChunk written;
  ASSERT_EQ(ReadAllAssignments(std::span(host.chunk().data(), static_cast<size_t>(host.record().cmdChannel)), written),
            ChunkStatus::accepted);
  EXPECT_EQ(written.records[0].editor.exists, 0);
  EXPECT_EQ(written.records[0].editor.width, 0);

  host.record().cmdIndex = 0;
  host.Command(6, e.slot, 0);
  platform::SoftPlatform::WindowState shown;
  ASSERT_TRUE(host.desktop().DescribeWindow(host.module().editor.window, shown)) << "command 6 opens a window";
  EXPECT_TRUE(shown.visible);
  EXPECT_EQ(shown.screen.left, placed.left);
  EXPECT_EQ(shown.screen.top, placed.top);
}

TEST(EditorWindow, OpeningAFreeSlotRecreatesItWithAWarning) {
  FakeHost host;
  host.record().cmdTag = 9;
  host.Command(6, 5, 17);
  ASSERT_EQ(host.desktop().Boxes().size(), 1u);
  EXPECT_EQ(host.desktop().Boxes()[0].text, "Corrupted Data Settings For This PlugIn\nPlease Reset Parameters!");
  EXPECT_EQ(host.module().slots[5].activeFlag, 1);
  EXPECT_EQ(host.module().slots[5].hostChannel, 17);
  EXPECT_EQ(host.module().slots[5].hostTag, 9);
  EXPECT_EQ(host.module().assignmentCount, 1);
  EXPECT_TRUE(host.module().EditorShows(5));
}

TEST(EditorWindow, RemovingAnyAssignmentClosesTheEditorAndSwitchesTrackLinkOn) {
  FakeHost host;
  int32_t a = host.Create(0), b = host.Create(1);
  host.Command(6, a, 0);
  host.module().trackLink = 0;
  host.Command(9, b);
  EXPECT_FALSE(host.module().EditorExists());
  EXPECT_EQ(host.module().trackLink, 1);
}

TEST(EditorWindow, TheHostsChannelSelectionIsFollowedOnlyWithTrackLink) {
  FakeHost host;
  int32_t a = host.Create(3), b = host.Create(7), c = host.Create(7);
  host.Command(6, a, 3);
  host.module().trackLink = 0;
  host.Command(15, 7);
  EXPECT_TRUE(host.module().EditorShows(a));
  host.module().trackLink = 1;
  host.Command(15, 7);
  EXPECT_TRUE(host.module().EditorShows(b));  // the lower of the two slots on channel 7
  EXPECT_EQ(host.desktop().WindowWord(host.module().editor.window, 0), b);
  EXPECT_NE(b, c);
}

TEST(EditorWindow, ANewAssignmentIsShownFromTheEditorsNextMessage) {
  FakeHost host;
  const int32_t first = host.Create(0);
  host.Command(6, first, 0);
  const int32_t second = host.Create(1);
  EXPECT_EQ(host.desktop().WindowWord(host.module().editor.window, 0), second);
  host.desktop().InvalidateRect(host.module().editor.window, nullptr, false);
  host.desktop().UpdateWindow(host.module().editor.window);
  EXPECT_TRUE(host.module().EditorShows(second));
}

TEST(EditorWindow, RedrawingTheABWordLoadsTheNamedMemory) {
  FakeHost host;
  int32_t slot = host.Create(0);
  Assignment& a = host.module().slots[slot];
  a.memoryB.Set(b4Gain, 120);
  host.Command(6, slot, 0);
  host.record().cmdIndex = abSelect;
  host.record().cmdValue = 1;
  host.Command(105, slot, 0);
  EXPECT_EQ(a.live.Get(b4Gain), 120);
  EXPECT_EQ(a.stored.Get(b4Gain), 120);
  EXPECT_EQ(a.derived.bandGainDb[4], 12.0);
  EXPECT_EQ(a.live.Get(abSelect), 0);  // the word itself is not set by this command
}

TEST(EditorWindow, TheRefreshAppliesAndDrawsWhatAutomationChanged) {
  FakeHost host;
  int32_t slot = host.Create(0);
  host.Command(6, slot, 0);
  Assignment& a = host.module().slots[slot];
  a.stored.Set(b4Mode, modeS);
  a.stored.Set(b4Gain, 96);
  host.Command(100, slot, 0);
  host.codes.clear();
  host.Command(102, slot, 0);
  EXPECT_EQ(CountOf(host.codes, 23), 2);
  EXPECT_EQ(a.derived.bandGainDb[4], 6.0);
  const auto pixels = host.desktop().WindowPixels(host.module().editor.window);
  const auto sButton = host.desktop().BitmapPixels(host.module().resources.bitmaps[kSButtonBit]);
  const LayoutRect& r = BandButton(4);
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) ASSERT_EQ(pixels.Pixel(r.left + x, r.top + y), sButton.Pixel(x, y));
}

}  // namespace
}  // namespace kv::test
