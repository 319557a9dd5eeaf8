// Preset files from the Options menu: the dialogs, round trips in both
// forms, a file taken by its content, and a damaged file refused with a box
// and nothing changed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "params/ParamTable.h"
#include "settings/PresetText.h"
#include "tests/editor/ScriptedEditor.h"
#include "tests/fixtures/PlainUser.h"
#include "tests/fixtures/PresetFiles.h"

namespace kv::test {
namespace {

using platform::SoftPlatform;

TEST_F(PresetFiles, AFileIsTakenByItsContentNotItsName) {
  ScriptedEditor editor({"b3Gain=4.50"});
  ASSERT_EQ(editor.Play(Save(In("text.kvt"))), "");
  std::filesystem::copy_file(In("text.kvt"), In("named-binary.kvq"));
  // Zeroed after the save, so the 4.50 checked below can only come from the file.
  ASSERT_EQ(editor.Play("set b3Gain=0.00\n" + Load(In("named-binary.kvq"))), "");
  EXPECT_EQ(editor.LiveText("b3Gain"), "4.50");
}

TEST_F(PresetFiles, ACancelledDialogDoesNothing) {
  ScriptedEditor editor;
  const std::vector<int32_t> before = Words(editor);
  ASSERT_EQ(editor.Play(Load("cancel") + Save("cancel")), "");
  EXPECT_EQ(Words(editor), before);
  // A cancelled save must not leave even an empty file behind.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(PresetFiles, ADamagedFileIsRefusedWithABoxAndChangesNothing) {
  ScriptedEditor saver({"b5Gain=2.00"});
  ASSERT_EQ(saver.Play(Save(In("good.kvq")) + Save(In("good.kvt"))), "");
  const std::string binary = Bytes(In("good.kvq")), text = Bytes(In("good.kvt"));
  std::string offTables = binary;
  // Four bytes go in for four, so the file keeps its length and only the values are bad: read as a
  // signed 32-bit word, four 0xFF bytes are -1.
  offTables.replace(84, 4, "\xFF\xFF\xFF\xFF");   // b4Freq
  offTables.replace(264, 4, "\xFF\xFF\xFF\xFF");  // memory B's b1Mode
  // The text cuts differ in what they leave: the first ends inside a name, at "b5G"; the one
  // before "[B]" leaves only whole lines, so nothing but the absence of memory B can give it away.
  const struct {
    const char* name;
    std::string content;
  } damaged[] = {
      {"not-a-preset.kvq", "hello, world\n"},
      {"truncated.kvq", binary.substr(0, 200)},
      {"words-off-their-tables.kvq", offTables},
      {"cut-mid-line.kvt", text.substr(0, text.find("b5Gain = ") + 3)},
      {"cut-in-the-last-line.kvt", text.substr(0, text.size() - 2)},
      {"cut-at-a-line-end.kvt", text.substr(0, text.find("[B]"))},
      {"unknown-word.kvt", text + "loudness = 11\n"},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.name);
    // The stream is a temporary, closed at the end of this statement, so the content is on disk
    // before the editor loads it.
    std::ofstream(In(d.name), std::ios::binary) << d.content;
    // b2Gain starts away from its default of 0.00, so a refused load that reset the words would be
    // caught as well as one that applied part of the file.
    ScriptedEditor editor({"b2Gain=1.00", "b6Mode=S"});
    const std::vector<int32_t> before = Words(editor);
    ASSERT_EQ(editor.Play(Load(In(d.name)) + "box OK\n"), "");
    EXPECT_EQ(Words(editor), before);
    const std::vector<SoftPlatform::Box> boxes = editor.rig.desktop.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "WARNING!");
    // rfind from position 0 can match only at the start: the text must begin with this message,
    // and what follows it is free.
    EXPECT_EQ(boxes[0].text.rfind(kImproperPresetFormat, 0), 0u) << boxes[0].text;
  }
}

// A FIFO would hold the editor's thread until a writer came: it is refused
// at once. Should the load wait after all, a writer that comes and goes
// ends it and the test fails.
TEST_F(PresetFiles, AFifoIsRefusedAtOnce) {
  const std::string fifo = In("fifo.kvt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ScriptedEditor editor({"b2Gain=1.00"});
  const std::vector<int32_t> before = Words(editor);
  std::promise<void> loaded;
  std::thread writer([&, done = loaded.get_future()] {
    // The future becomes ready as soon as the script has returned, so a passing run does not wait
    // out the 20 seconds.
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return;
    ADD_FAILURE() << "Load Presets waited on the FIFO";
    // Opening to write without blocking succeeds only while someone has the FIFO open to read, so
    // this thread cannot hang itself; the close then gives the waiting reader its end of file.
    close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  });
  const std::string played = editor.Play(Load(fifo) + "box OK\n");
  loaded.set_value();
  writer.join();
  // Asserted only after the join: a failed ASSERT returns from the test, and destroying a thread
  // that is still joinable ends the program.
  ASSERT_EQ(played, "");
  EXPECT_EQ(Words(editor), before);
  const std::vector<SoftPlatform::Box> boxes = editor.rig.desktop.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(fifo + ": it is a FIFO (named pipe), not a regular file"), std::string::npos)
      << boxes[0].text;
}

// Save Presets keeps what the name is: a link stays a link and the file it
// names takes the preset, a FIFO is written into, a private file stays
// private; a FIFO that nobody reads is refused at once, not waited on.
TEST_F(PresetFiles, SavePresetsKeepsWhatTheNameIs) {
  namespace fs = std::filesystem;
  ScriptedEditor editor({"b3Gain=4.50"});
  ASSERT_EQ(editor.Play(Save(In("plain.kvq"))), "");
  const std::string preset = Bytes(In("plain.kvq"));
  fs::create_directories(folder / "real");
  // The target is relative to the link's own folder and does not exist yet, so the save has to
  // create it through the link.
  fs::create_symlink("real/linked.kvq", folder / "link.kvq");
  std::ofstream(In("private.kvq")) << "old";
  const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(In("private.kvq"), ownerOnly);
  ASSERT_EQ(mkfifo(In("fifo.kvq").c_str(), 0600), 0);
  // Opened before the save, as a FIFO without a reader is refused; O_NONBLOCK lets this open
  // return though no writer is there yet.
  const int reader = open(In("fifo.kvq").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(editor.Play(Save(In("link.kvq")) + Save(In("private.kvq")) + Save(In("fifo.kvq"))), "");
  ASSERT_TRUE(editor.rig.desktop.Boxes().empty()) << editor.rig.desktop.Boxes()[0].text;
  EXPECT_TRUE(fs::is_symlink(folder / "link.kvq"));
  EXPECT_EQ(Bytes(In("real/linked.kvq")), preset);
  EXPECT_EQ(fs::status(In("private.kvq")).permissions(), ownerOnly);
  EXPECT_EQ(Bytes(In("private.kvq")), preset);
  EXPECT_TRUE(fs::is_fifo(In("fifo.kvq")));
  // The bytes have waited in the pipe since the save. A preset longer than 1024 bytes would be
  // read short and fail the comparison.
  std::string received(1024, '\0');
  const ssize_t length = read(reader, received.data(), received.size());
  // This was the only reader, so the last save below meets a FIFO that nobody reads.
  close(reader);
  // A failed read gives -1, which is taken as length 0 rather than cast to a huge size.
  EXPECT_EQ(received.substr(0, length > 0 ? static_cast<size_t>(length) : 0), preset);
  // The five are plain.kvq, real, link.kvq, private.kvq and fifo.kvq; the iterator does not go
  // down into real, so linked.kvq is not counted.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 5) << "a temporary was left";

  ASSERT_EQ(editor.Play(Save(In("fifo.kvq")) + "box OK\n"), "");
  const std::vector<SoftPlatform::Box> boxes = editor.rig.desktop.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("nothing reads from the FIFO"), std::string::npos) << boxes[0].text;
}

// A file its user could not write is refused, as cp refuses it.
TEST_F(PresetFiles, SavePresetsRefusesAFileItsUserCouldNotWrite) {
  // Whoever the function below runs as must be able to create a file in this folder.
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  const std::string locked = In("locked.kvq");
  // Problems come back as text, with null for none. The return type is written out because a
  // lambda cannot deduce one from both string literals and nullptr.
  const std::string problem = AsPlainUser([&]() -> const char* {
    std::ofstream(locked) << "old";
    // Made read-only after the old content is written, as the stream could not open it for writing
    // afterwards.
    if (chmod(locked.c_str(), 0444) != 0) return "cannot make the file read-only";
    ScriptedEditor editor;
    if (!editor.Play(Save(locked) + "box OK\n").empty()) return "the script did not run";
    const std::vector<SoftPlatform::Box> boxes = editor.rig.desktop.Boxes();
    if (boxes.size() != 1 || boxes[0].text.find("is read-only") == std::string::npos)
      return "no box says that the file is read-only";
    if (Bytes(locked) != "old") return "the file changed";
    return nullptr;
  });
  EXPECT_EQ(problem, "");
}

TEST_F(PresetFiles, AFileThatCannotBeReadOrWrittenSaysWhichAndWhy) {
  ScriptedEditor editor;
  // Each "box OK" answers the box of the action before it, so boxes[0] belongs to the load and
  // boxes[1] to the save.
  ASSERT_EQ(editor.Play(Load(In("absent.kvq")) + "box OK\n" + Save(In("no-folder/x.kvq")) + "box OK\n"), "");
  const std::vector<SoftPlatform::Box> boxes = editor.rig.desktop.Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].text.find(In("absent.kvq")), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("cannot open"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[1].text.find("no-folder"), std::string::npos) << boxes[1].text;
}

}  // namespace
}  // namespace kv::test
