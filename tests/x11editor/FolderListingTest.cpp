// The built-in file list's view of a folder, its click rules, and what its
// keys and typing do.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "x11editor/FolderListing.h"
#include "x11editor/X11FileList.h"

namespace kv {
namespace {

// Puts folders in brackets and a space after each entry, so one string comparison checks names,
// kinds and order together.
std::string Names(const std::vector<FolderEntry>& entries) {
  std::string out;
  for (const FolderEntry& e : entries) out += (e.folder ? "[" + e.name + "]" : e.name) + " ";
  return out;
}

// The folders are made out of order to show the sorting. A.KVQ has to match "*.kvq" whatever its
// case, notes.txt matches no pattern, and .h.kvq matches one but is hidden.
TEST(FolderListing, ShowsTheWayUpFoldersThenMatchingFilesSortedWithoutHiddenOnes) {
  const std::string root = ::testing::TempDir() + "folder_listing";
  // Clears what an earlier run left; rm -rf also succeeds when there is nothing to remove.
  ASSERT_EQ(std::system(("rm -rf " + root).c_str()), 0);
  mkdir(root.c_str(), 0755);
  mkdir((root + "/b sub").c_str(), 0755);
  mkdir((root + "/a sub").c_str(), 0755);
  mkdir((root + "/.hidden").c_str(), 0755);
  for (const char* name : {"z.kvq", "A.KVQ", "m.kvt", "notes.txt", ".h.kvq"})
    std::fclose(std::fopen((root + "/" + name).c_str(), "w"));
  EXPECT_EQ(Names(ListFolder(root, {"*.kvq", "*.kvt"}).entries), "[..] [a sub] [b sub] A.KVQ m.kvt z.kvq ");
  EXPECT_EQ(Names(ListFolder(root + "/missing", {"*.kvq"}).entries), "[..] ") << "a folder that is gone can still be left";
}

// The cases cover the slashes: a trailing one is not taken for a level of its own, joining adds no
// second one, and going up from "/" stays there.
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
  for (int i = 0; i < 30; ++i) s.entries.push_back({std::to_string(i), false});
  // Rows are 18 pixels high and y = 31 falls in the first. Thirteen are shown: 31 + 18 * 12 = 247
  // hits row 12, while 265 is already below the list.
  EXPECT_EQ(FileListEntryAt(s, 100, 31), 0);
  EXPECT_EQ(FileListEntryAt(s, 100, 31 + 18 * 12), 12);
  EXPECT_EQ(FileListEntryAt(s, 100, 31 + 18 * 13), -1) << "below the last row shown";
  EXPECT_EQ(FileListEntryAt(s, 2, 31), -1);
  // The row is added to firstShown: row 9 gives 20 + 9 = 29, the last of the 30 entries, and row
  // 10 would give 30, which does not exist.
  s.firstShown = 20;
  EXPECT_EQ(FileListEntryAt(s, 100, 31 + 18 * 9), 29);
  EXPECT_EQ(FileListEntryAt(s, 100, 31 + 18 * 10), -1) << "past the last entry";
  const platform::SoftBitmap picture = FileListPicture(s);
  EXPECT_EQ(picture.width, kFileListWidth);
  EXPECT_EQ(FileListButtonAt(s, kFileListWidth - 20, kFileListHeight - 20), FileListButton::Cancel);
  EXPECT_EQ(FileListButtonAt(s, kFileListWidth - 120, kFileListHeight - 20), FileListButton::NoButton)
      << "to open, there is no Save button";
  s.save = true;
  EXPECT_EQ(FileListButtonAt(s, kFileListWidth - 120, kFileListHeight - 20), FileListButton::Choose);
  EXPECT_EQ(FileListButtonAt(s, 100, 280), FileListButton::NameField);
  EXPECT_EQ(FileListButtonAt(s, 20, 20), FileListButton::NoButton);
}

// A folder for each test: "a sub" and "presets" (with 40 presets
// and a folder in it), then cold.kvq and warm.kvq.
class FileListKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test's own, as tests may run at once.
    root = ::testing::TempDir() + "file_list_keys_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The quotes are for the space in "a sub". The numbers 10 to 49 all have two digits, so
    // sorting by name keeps them in numeric order.
    ASSERT_EQ(std::system(("rm -rf '" + root + "' && mkdir -p '" + root + "/a sub' '" + root + "/presets/deep' && touch '" +
                           root + "/cold.kvq' '" + root + "/warm.kvq' && cd '" + root +
                           "/presets' && for i in $(seq 10 49); do touch p$i.kvq; done")
                              .c_str()),
              0);
  }
  // Returns the outcome of the last key only; what earlier keys returned is dropped.
  FileListOutcome Press(std::initializer_list<FileListKey> keys) {
    FileListOutcome last = FileListOutcome::Open;
    for (FileListKey k : keys) last = PressKey(s, k);
    return last;
  }
  std::string Selected() const { return s.entries[s.selected].name; }

  std::string root;
  FileListState s;
};

using Key = FileListKey;

TEST_F(FileListKeys, MoveTheSelectionAndKeepItInView) {
  // The indexes below follow from this list: 0 is the way up, 1 is deep, 2 to 41 are the presets.
  // With 13 rows in view, the furthest firstShown is 42 - 13 = 29.
  StartFileList(s, root + "/presets", {"*.kvq"}, false);
  ASSERT_EQ(s.entries.size(), 42u) << "the way up, deep, 40 presets";
  EXPECT_EQ(Selected(), "deep") << "the first entry past the way up";
  // A page moves 12 rows, one less than is shown. From 1, PageDown selects 13 and the view moves
  // just enough, to rows 1 to 13. A second selects 25 with the view from 13, and PageUp back to 13
  // leaves the view alone, as that row is still in it.
  const struct {
    std::initializer_list<Key> keys;
    int selected, firstShown;
  } cases[] = {
      {{Key::Down}, 2, 0},
      {{Key::Up, Key::Up, Key::Up}, 0, 0},                  // stops at the top
      {{Key::PageDown}, 13, 1},                             // a page on keeps the row before in view
      {{Key::PageDown, Key::PageDown, Key::PageUp}, 13, 13},
      {{Key::End}, 41, 29},
      {{Key::End, Key::Down, Key::PageDown}, 41, 29},       // stops at the bottom
      {{Key::End, Key::Home}, 0, 0},
  };
  for (const auto& c : cases) {
    // Both are reset so that each case starts from deep with the list at its top, whatever the
    // case before left.
    Select(s, 1);
    s.firstShown = 0;
    Press(c.keys);
    EXPECT_EQ(s.selected, c.selected) << c.keys.size() << " keys to " << c.selected;
    EXPECT_EQ(s.firstShown, c.firstShown) << c.keys.size() << " keys to " << c.selected;
  }
  ScrollRows(s, -100);
  EXPECT_EQ(s.firstShown, 0);
  ScrollRows(s, 100);
  EXPECT_EQ(s.firstShown, 29) << "the wheel scrolls only as far as the last entry";
}

TEST_F(FileListKeys, ReturnOpensFoldersAndChoosesFilesBackSpaceGoesUp) {
  StartFileList(s, root, {"*.kvq"}, false);
  // The list is "..", "a sub", "presets", cold.kvq, warm.kvq and starts on "a sub", so one Down
  // reaches "presets" and End reaches warm.kvq.
  EXPECT_EQ(Press({Key::Down, Key::Return}), FileListOutcome::Open);
  EXPECT_EQ(s.folder, root + "/presets");
  EXPECT_EQ(Press({Key::BackSpace}), FileListOutcome::Open);
  EXPECT_EQ(s.folder, root);
  EXPECT_EQ(Selected(), "presets") << "the folder just left is selected";
  EXPECT_EQ(Press({Key::End, Key::Return}), FileListOutcome::Chosen);
  EXPECT_EQ(s.chosen, root + "/warm.kvq");
  EXPECT_EQ(Press({Key::Tab, Key::Escape}), FileListOutcome::Cancelled);
}

TEST_F(FileListKeys, ARelativeStartCanBeLeftUpwards) {
  // The working folder belongs to the whole process, so it is remembered and put back for the
  // tests that follow.
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir((root + "/presets").c_str()), 0);
  StartFileList(s, ".", {"*.kvq"}, false);
  // Changed back before BackSpace: the way up must come from the folder that "." meant at the
  // start, not from the working folder at the time of the key.
  ASSERT_EQ(chdir(here), 0);
  Press({Key::BackSpace});
  EXPECT_EQ(s.folder, root);
}

TEST_F(FileListKeys, ToSaveTypingEditsTheNameWholeCharactersAtATime) {
  StartFileList(s, root, {"*.kvq"}, true);
  EXPECT_TRUE(s.nameFocused);
  // The literal is split before "e" because e is a hex digit and would be read as part of the \x9F
  // escape.
  TypeText(s, "Gr\xC3\xB6\xC3\x9F" "e/\x01\t\xE2\x82\xAC");
  EXPECT_EQ(s.name, "Gr\xC3\xB6\xC3\x9F" "e\xE2\x82\xAC") << "no slash, no control characters";
  // Removes the three bytes of the euro sign with the first key and the "e" with the second.
  Press({Key::BackSpace, Key::BackSpace});
  EXPECT_EQ(s.name, "Gr\xC3\xB6\xC3\x9F");
  // \xC3 opens a two-byte character whose second byte is absent, so BackSpace takes it alone and
  // leaves the \xFF before it.
  s.name = "bad\xFF\xC3";
  Press({Key::BackSpace});
  EXPECT_EQ(s.name, "bad\xFF") << "ill-formed bytes go one at a time";
  s.name.clear();
  // Leaves room for one byte, while the next character needs two; the size must stay as it is
  // rather than grow by half a character.
  TypeText(s, std::string(kLongestFileName - 1, 'x'));
  TypeText(s, "\xC3\xA9");
  EXPECT_EQ(s.name.size(), kLongestFileName - 1) << "a character that does not fit is not cut";
  EXPECT_NE(s.notice, "");
  s.name = "mine";
  EXPECT_EQ(Press({Key::Return}), FileListOutcome::Chosen);
  // The name is taken as typed, with no extension added to the chosen path.
  EXPECT_EQ(s.chosen, root + "/mine");
}

TEST_F(FileListKeys, ToSaveTheListTakesTheKeysAfterTabAndNamesOfFoldersOpenThem) {
  StartFileList(s, root, {"*.kvq"}, true);
  EXPECT_EQ(Press({Key::Return}), FileListOutcome::Open) << "no name yet";
  EXPECT_NE(s.notice, "");
  TypeText(s, "presets");
  // A name that matches an existing folder is entered instead of chosen, and the name field is
  // emptied for the file to be named there.
  EXPECT_EQ(Press({Key::Return}), FileListOutcome::Open);
  EXPECT_EQ(s.folder, root + "/presets");
  EXPECT_EQ(s.name, "");
  Press({Key::Tab, Key::BackSpace});
  EXPECT_EQ(s.folder, root) << "in the list with no name, BackSpace goes up";
  // Typing also moves the focus back to the name, so the Tab that follows leads to the list again.
  TypeText(s, "x");
  Press({Key::Tab, Key::BackSpace});
  EXPECT_EQ(s.folder, root) << "a name typed: BackSpace in the list leaves the folder alone";
  EXPECT_EQ(s.name, "x");
  EXPECT_FALSE(s.nameFocused);
  TypeText(s, "y");
  EXPECT_TRUE(s.nameFocused) << "typing goes to the name";
  EXPECT_EQ(s.name, "xy");
}

TEST_F(FileListKeys, AnExistingFileIsReplacedOnlyWhenAskedTwice) {
  StartFileList(s, root, {"*.kvq"}, true);
  // End moves through the list even though the name has the focus at the start, and the entry it
  // reaches supplies the name.
  Press({Key::End});
  EXPECT_EQ(Press({Key::Return}), FileListOutcome::Open) << "the first Return asks";
  EXPECT_EQ(s.name, "warm.kvq");
  EXPECT_NE(s.notice, "");
  EXPECT_EQ(Press({Key::Return}), FileListOutcome::Chosen);
  EXPECT_EQ(s.chosen, root + "/warm.kvq");
  // Asked about one name, a changed name is asked about again.
  StartFileList(s, root, {"*.kvq"}, true);
  TypeText(s, "cold.kvq");
  EXPECT_EQ(ChooseName(s), FileListOutcome::Open);
  // Taking off the "q" and typing it again gives the same name, yet it is asked about anew: the
  // edit withdraws the first question, not a difference in the text. Only the second call with no
  // edit between chooses.
  Press({Key::BackSpace});
  TypeText(s, "q");
  EXPECT_EQ(ChooseName(s), FileListOutcome::Open);
  EXPECT_EQ(ChooseName(s), FileListOutcome::Chosen);
}

TEST_F(FileListKeys, AFolderThatCannotBeListedSaysWhyAndCanBeLeft) {
  // A file in place of a folder reads the same as a missing one. The 300-character name is over
  // the usual limit of 255 bytes, so there the system's own error text is shown.
  const struct {
    std::string folder, problem;
  } cases[] = {
      {root + "/gone", "This folder is not there (any more)."},
      {root + "/warm.kvq", "This folder is not there (any more)."},
      {root + "/" + std::string(300, 'x'), "This folder cannot be read: File name too long."},
  };
  StartFileList(s, root, {"*.kvq"}, false);
  for (const auto& c : cases) {
    OpenFolder(s, c.folder);
    EXPECT_EQ(s.problem, c.problem);
    // The one entry left is the way up, which is what Return then opens; that also clears the
    // problem and puts the next case back at root.
    ASSERT_EQ(s.entries.size(), 1u);
    EXPECT_EQ(Press({Key::Return}), FileListOutcome::Open);
    EXPECT_EQ(s.folder, root);
    EXPECT_EQ(s.problem, "");
  }
}

// Unlike OpenFolder, which stays on the bad folder and reports it, starting climbs until a folder
// can be listed. It passes over "gone" and also over warm.kvq, which exists but is a file.
TEST_F(FileListKeys, AStartingFolderThatIsNotThereStartsAtTheNearestAboveIt) {
  for (const std::string& start : {root + "/gone/deeper/", root + "/warm.kvq/x"}) {
    StartFileList(s, start, {"*.kvq"}, false);
    EXPECT_EQ(s.folder, root) << start;
    EXPECT_EQ(s.problem, "") << start;
  }
}

}  // namespace
}  // namespace kv
