// The built-in file list's view of a folder, and its click rules.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "lv2/ui/FolderListing.h"
#include "lv2/ui/X11FileList.h"

namespace kv {
namespace {

// Folders get brackets and every name a trailing space, so one string checks kind, order and
// count; an expected text must end with a space too.
std::string Names(const std::vector<FolderEntry>& entries) {
  std::string out;
  for (const FolderEntry& e : entries) out += (e.folder ? "[" + e.name + "]" : e.name) + " ";
  return out;
}

TEST(FolderListing, ShowsTheWayUpFoldersThenMatchingFilesSortedWithoutHiddenOnes) {
  const std::string root = ::testing::TempDir() + "folder_listing";
  // Leftovers of an earlier run would show up in the listing, and the mkdir results below go
  // unchecked.
  ASSERT_EQ(std::system(("rm -rf " + root).c_str()), 0);
  mkdir(root.c_str(), 0755);
  mkdir((root + "/b sub").c_str(), 0755);
  mkdir((root + "/a sub").c_str(), 0755);
  mkdir((root + "/.hidden").c_str(), 0755);
  for (const char* name : {"z.kvq", "A.KVQ", "m.kvt", "notes.txt", ".h.kvq"})
    std::fclose(std::fopen((root + "/" + name).c_str(), "w"));
  // A.KVQ is found by "*.kvq", so patterns ignore case; .h.kvq fits the pattern too and is dropped
  // for its leading dot.
  EXPECT_EQ(Names(ListFolder(root, {"*.kvq", "*.kvt"})), "[..] [a sub] [b sub] A.KVQ m.kvt z.kvq ");
  EXPECT_EQ(Names(ListFolder(root + "/missing", {"*.kvq"})), "[..] ") << "a folder that is gone can still be left";
}

// A slash at the folder's end changes nothing, the root is its own parent, and joining to "/"
// doubles no slash.
TEST(FolderListing, EnteringFoldersAndGoingUp) {
  const struct {
    const char *folder, *name, *to;
  } cases[] = {
      {"/home/u", "..", "/home"}, {"/home/u/", "..", "/home"}, {"/home", "..", "/"},
      {"/", "..", "/"},           {"/", "etc", "/etc"},       {"/home/u/", "p.kvq", "/home/u/p.kvq"},
  };
  for (const auto& c : cases) EXPECT_EQ(EnterFolder(c.folder, c.name), c.to) << c.folder << " " << c.name;
}

TEST(FileList, ClicksFindTheEntriesShownAndTheButtons) {
  FileListState s;
  s.folder = "/";
  // Thirty entries overfill the 13 rows, so the end of the rows and the end of the entries are
  // tested apart.
  for (int i = 0; i < 30; ++i) s.entries.push_back({std::to_string(i), false});
  EXPECT_EQ(FileListEntryAt(s, 100, 31), 0);
  // Rows are 18 pixels high: 31 + 18 * 12 = 247 falls in row 12, the last one.
  EXPECT_EQ(FileListEntryAt(s, 100, 31 + 18 * 12), 12);
  EXPECT_EQ(FileListEntryAt(s, 100, 31 + 18 * 13), -1) << "below the last row shown";
  EXPECT_EQ(FileListEntryAt(s, 2, 31), -1);
  s.firstShown = 20;
  // Row 9 with 20 entries scrolled past is 20 + 9 = 29, the last entry; row 10 is on show but
  // empty.
  EXPECT_EQ(FileListEntryAt(s, 100, 31 + 18 * 9), 29);
  EXPECT_EQ(FileListEntryAt(s, 100, 31 + 18 * 10), -1) << "past the last entry";
  const platform::SoftBitmap picture = FileListPicture(s);
  EXPECT_EQ(picture.width, kFileListWidth);
  EXPECT_EQ(FileListButtonAt(kFileListWidth - 20, kFileListHeight - 20), FileListButton::Cancel);
  EXPECT_EQ(FileListButtonAt(kFileListWidth - 120, kFileListHeight - 20), FileListButton::Choose);
  EXPECT_EQ(FileListButtonAt(20, 20), FileListButton::NoButton);
}

}  // namespace
}  // namespace kv
