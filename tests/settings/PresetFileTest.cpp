// Preset files: .kvq <-> .kvt, the text format's refusals, loading by
// content and saving that never leaves a half-written file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "params/ParamTable.h"
#include "settings/ChunkWords.h"
#include "settings/ChunkWriter.h"
#include "settings/PresetFile.h"
#include "tests/fixtures/PlainUser.h"
#include "tests/settings/ChunkBytes.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own under the system's temporary one and removes it
// afterwards. Put makes files from raw bytes, Bytes reads them back, and Load runs the two steps
// of opening a preset, ReadWholeFile and then ParsePreset. Several tests count the folder's
// entries to show that a save left no temporary behind, so a helper must not leave files of its
// own in it.
class PresetFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps tests apart when they run at the same time in separate
    // processes.
    dir_ = fs::temp_directory_path() /
           ("kv_presets_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that died before TearDown leaves its folder; old files in it would spoil the entry
    // counts.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const char* name) const { return (dir_ / name).string(); }

  // A file that cannot be opened gives an empty vector and no failure, so compare the result with
  // bytes known not to be empty.
  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const std::string& path, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the bytes can be read by
    // the next one. Binary mode and the string's own length keep line ends and zero bytes as
    // given.
    std::ofstream(path, std::ios::binary) << text;
  }
  // Loads like the editor will: whole file, then content decides.
  static bool Load(const std::string& path, AssignmentRecord& record, int& version, PresetStatus& status) {
    // The buffer's size is the limit on a preset file; a longer one is refused, not cut.
    std::vector<uint8_t> work(kPresetWorkBytes);
    size_t length = 0;
    if (!ReadWholeFile(path.c_str(), work, length, status)) return false;
    // Only the first length bytes were read from the file; the rest of the buffer must not reach
    // the parser.
    return ParsePreset(std::span(work).first(length), record, version, status);
  }

  fs::path dir_;
};

// The seed is fixed, so each call gives the same record. Tests rely on that: they call it again
// for an untouched copy to compare with. The words differ from the defaults almost everywhere,
// which lets a test tell a kept value from a reset one.
AssignmentRecord VariedRecord() {
  std::mt19937 rng(99);
  AssignmentRecord r;
  r.hostTag = 4;
  // With these three set the text form must say "bypass = on", "hq = on" and "abSelect = B", as
  // the conversion test expects.
  r.bypass = 1;
  r.hq = 1;
  r.abSelect = 1;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) {
    // Both bounds are included, so a draw can be either end of the word's table but never outside
    // it.
    r.memoryA[p] = std::uniform_int_distribution<int32_t>(Info(p).minimum, Info(p).maximum)(rng);
    r.memoryB[p] = std::uniform_int_distribution<int32_t>(Info(p).minimum, Info(p).maximum)(rng);
  }
  return r;
}

TEST_F(PresetFiles, TextAndBinaryPresetsConvertIntoEachOtherExactly) {
  const AssignmentRecord original = VariedRecord();
  PresetStatus status;
  ASSERT_TRUE(SavePreset(Path("a.kvt").c_str(), original, status)) << status.message;
  ASSERT_TRUE(SavePreset(Path("a.kvq").c_str(), original, status)) << status.message;
  EXPECT_EQ(Bytes(Path("a.kvq")).size(), kSingleAssignmentBytes);

  AssignmentRecord fromText, fromBinary;
  int textVersion = -1, binaryVersion = -1;
  ASSERT_TRUE(Load(Path("a.kvt"), fromText, textVersion, status)) << status.message;
  ASSERT_TRUE(Load(Path("a.kvq"), fromBinary, binaryVersion, status)) << status.message;
  // Version 0 stands for the text form, which has no binary version; a binary save is version 3.
  EXPECT_EQ(textVersion, 0);
  EXPECT_EQ(binaryVersion, 3);

  // The crossing: the binary file is now saved from the record read as text, and the text file
  // from the one read as binary. Equal bytes then show that neither form loses or rounds a value,
  // without a comparison field by field.
  ASSERT_TRUE(SavePreset(Path("b.kvq").c_str(), fromText, status));
  ASSERT_TRUE(SavePreset(Path("b.kvt").c_str(), fromBinary, status));
  EXPECT_EQ(Bytes(Path("b.kvq")), Bytes(Path("a.kvq")));
  EXPECT_EQ(Bytes(Path("b.kvt")), Bytes(Path("a.kvt")));

  const std::vector<uint8_t> text = Bytes(Path("a.kvt"));
  const std::string s(text.begin(), text.end());
  // rfind with position 0 matches at the start or not at all, so this is a test of the file's
  // first lines. The header keeps three spaces after 003.
  EXPECT_EQ(s.rfind("KARVELO EQUALIZER PRESET 003   \nbypass = on\ntrim = ", 0), 0u) << s;
  EXPECT_NE(s.find("\nhq = on\nabSelect = B\n[B]\n"), std::string::npos) << s;
}

TEST_F(PresetFiles, LoadingGoesByContentAndSavingByName) {
  const AssignmentRecord original = VariedRecord();
  PresetStatus status;
  // Only the last extension counts when saving, so this name gives a binary file; the next one
  // gives text, whatever the case of its letters.
  ASSERT_TRUE(SavePreset(Path("binary.KVT.kvq").c_str(), original, status));
  ASSERT_TRUE(SavePreset(Path("text.KvT").c_str(), original, status));
  // After the renames each name contradicts its content. The versions checked below, 3 and 0, show
  // which parser was chosen.
  fs::rename(Path("binary.KVT.kvq"), Path("binary.kvt"));
  fs::rename(Path("text.KvT"), Path("text.kvq"));
  AssignmentRecord r;
  int version = -1;
  ASSERT_TRUE(Load(Path("binary.kvt"), r, version, status)) << status.message;
  EXPECT_EQ(version, 3);
  ASSERT_TRUE(Load(Path("text.kvq"), r, version, status)) << status.message;
  EXPECT_EQ(version, 0);
  EXPECT_EQ(r.memoryB[b4Freq], original.memoryB[b4Freq]);

  // An old binary preset is read, widths converted.
  AssignmentRecord old;
  // Width 8 on the old scale becomes 1 on the present one.
  old.memoryA[b4Width] = 8;
  const std::vector<uint8_t> v001 = test::ChunkBytes(1).Single(old).bytes;
  Put(Path("old.kvq"), std::string(v001.begin(), v001.end()));
  ASSERT_TRUE(Load(Path("old.kvq"), r, version, status)) << status.message;
  EXPECT_EQ(version, 1);
  EXPECT_EQ(r.memoryA[b4Width], 1);
  // Version 001 has no memory B; the record says so through this flag, and memoryB must not be
  // taken as loaded without it.
  EXPECT_FALSE(r.hasMemoryB);

  // The settings of all assignments are not a preset.
  const std::vector<uint8_t> all = test::AllAssignmentsChunk(3, {old});
  Put(Path("all.kvq"), std::string(all.begin(), all.end()));
  EXPECT_FALSE(Load(Path("all.kvq"), r, version, status));
  EXPECT_NE(std::string(status.message).find("Improper Preset Format!"), std::string::npos);
}

TEST_F(PresetFiles, TextIsReadLeniantlyAndWordsLeftOutKeepTheirValues) {
  // A varied base, not a default one, shows that words the text leaves out are kept and not set to
  // defaults.
  AssignmentRecord base = VariedRecord();
  // The text gathers what the parser forgives: a byte order mark, a header without its trailing
  // spaces, CRLF line ends, comments, blank lines, and spaces, tabs or nothing around "=". Names
  // before [B] go to memory A, those after it to memory B. The "end" line is still required.
  const std::string text =
      "\xEF\xBB\xBFKARVELO EQUALIZER PRESET 003\r\n"
      "# a hand-written preset\r\n"
      "\r\n"
      "  b4Gain=6.00  \r\n"
      "b4Freq = 2500\r\n"
      "abSelect = A\r\n"
      "[B]\r\n"
      "b4Mode\t=\tM\r\n"
      "end\r\n"
      "# comments and blank lines may follow the closing line\r\n"
      "\r\n";
  // The parser writes into a record that already has values, and only over the words named.
  AssignmentRecord r = base;
  PresetStatus status;
  ASSERT_TRUE(ParsePresetText(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), r, status))
      << status.message;
  EXPECT_EQ(r.memoryA[b4Gain], *TextToValue(b4Gain, "6.00"));
  // "2500" and "2k5" are two spellings of one frequency and must give the same value.
  EXPECT_EQ(r.memoryA[b4Freq], *TextToValue(b4Freq, "2k5"));
  EXPECT_EQ(r.abSelect, 0);
  EXPECT_EQ(r.memoryB[b4Mode], modeM);
  // b2Freq is named in neither part, so both memories must still hold the base's value.
  EXPECT_EQ(r.memoryA[b2Freq], base.memoryA[b2Freq]);
  EXPECT_EQ(r.memoryB[b2Freq], base.memoryB[b2Freq]);
  EXPECT_EQ(r.hq, base.hq);
}

TEST_F(PresetFiles, ImproperTextIsRefusedWithItsLineAndChangesNothing) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"KARVELO EQUALIZER PRESET 002\nb4Gain = 1.00\n", 1, "first line"},
      {"b4Gain = 1.00\n", 1, "first line"},
      {"", 1, "first line"},
      {"KARVELO EQUALIZER PRESET 003\nb4Gain = 1.00\nb9Gain = 1.00\n", 3, "b9Gain"},
      {"KARVELO EQUALIZER PRESET 003\nb4Gain = 1.00\n\nb4Gain = 2.00\n", 4, "twice"},
      {"KARVELO EQUALIZER PRESET 003\nb4Gain = 1.10\n", 2, "\"1.10\" is not a value of b4Gain"},
      {"KARVELO EQUALIZER PRESET 003\nb4Mode = both\n", 2, "not a value of b4Mode"},
      {"KARVELO EQUALIZER PRESET 003\nb4Freq = 2k05\n", 2, "not a value of b4Freq"},
      {"KARVELO EQUALIZER PRESET 003\nb4Gain 1.00\n", 2, "NAME = TEXT"},
      {"KARVELO EQUALIZER PRESET 003\n[B]\nhq = on\n", 3, "before [B]"},
      {"KARVELO EQUALIZER PRESET 003\n[B]\n[B]\n", 3, "second [B]"},
      {"KARVELO EQUALIZER PRESET 003\n[C]\n", 2, "[B]"},
      {"KARVELO EQUALIZER PRESET 003\n[B]\nb4Gain = 1.00\nb4Gain = 1.00\n", 4, "twice"},
      {"KARVELO EQUALIZER PRESET 003\nb4Gain = 1.000000000000000000001\n", 2, "not a value"},
      {"KARVELO EQUALIZER PRESET 003\nb4Gain = 1.00\nend\nb4Freq = 2k5\nend\n", 4, "nothing may follow"},
      {"KARVELO EQUALIZER PRESET 003\nb4Gain = 1.00\nend", 3, "no line end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    const AssignmentRecord base = VariedRecord();
    // The copy is parsed into and base stays as it was. Several cases hold a good line before the
    // bad one, so a parser that stored words as it went would be caught by the comparison below.
    AssignmentRecord r = base;
    PresetStatus status;
    EXPECT_FALSE(ParsePresetText(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), r, status));
    EXPECT_EQ(status.line, c.line);
    const std::string message = status.message;
    EXPECT_EQ(message.rfind("Improper Preset Format! (line " + std::to_string(c.line) + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(std::memcmp(&r.memoryA, &base.memoryA, sizeof r.memoryA), 0);
    EXPECT_EQ(r.abSelect, base.abSelect);
  }
  // A word in the other memory is no duplicate.
  const std::string both = "KARVELO EQUALIZER PRESET 003\nb4Gain = 1.00\n[B]\nb4Gain = 2.00\nend\n";
  AssignmentRecord r;
  PresetStatus status;
  EXPECT_TRUE(ParsePresetText(std::span(reinterpret_cast<const uint8_t*>(both.data()), both.size()), r, status));
}

TEST_F(PresetFiles, ASaveReplacesWholeOrNotAtAll) {
  const AssignmentRecord original = VariedRecord();
  PresetStatus status;
  // The parent folder does not exist, and a save must not create it.
  EXPECT_FALSE(SavePreset(Path("missing/a.kvq").c_str(), original, status));
  EXPECT_STREQ(status.message, "cannot write: No such file or directory");
  EXPECT_FALSE(fs::exists(Path("missing")));

  // Loading the new content back shows that the old file was replaced, not kept or written over in
  // part.
  Put(Path("a.kvt"), "old content");
  ASSERT_TRUE(SavePreset(Path("a.kvt").c_str(), original, status)) << status.message;
  AssignmentRecord r;
  int version = -1;
  ASSERT_TRUE(Load(Path("a.kvt"), r, version, status)) << status.message;
  EXPECT_EQ(r.memoryB[b3Gain], original.memoryB[b3Gain]);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no temporary left

  // A folder in the way is refused before anything is written.
  fs::create_directories(Path("taken.kvq/inside"));
  // The folder holds another one, so it is neither empty nor something a rename could replace.
  EXPECT_FALSE(SavePreset(Path("taken.kvq").c_str(), original, status));
  EXPECT_STREQ(status.message, "cannot write: it is a folder");
  // The two entries are a.kvt and taken.kvq; the iterator does not go down into folders, so
  // "inside" is not counted.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// Twenty editors saving one name at once: each save has its own temporary,
// so every one succeeds and the file left is one of them, whole.
TEST_F(PresetFiles, SavesAtOnceToOneNameAllSucceedAndLeaveOneWholeFile) {
  constexpr int kSaves = 20;
  std::vector<std::vector<uint8_t>> contents(kSaves);
  std::vector<AssignmentRecord> records(kSaves);
  for (int i = 0; i < kSaves; ++i) {
    // A different b4Gain in each record, 0 to 19, makes the files differ, so a mixture of two
    // saves would match none of them.
    records[i].memoryA[b4Gain] = i;
    const std::string alone = Path(("alone" + std::to_string(i) + ".kvt").c_str());
    PresetStatus status;
    ASSERT_TRUE(SavePreset(alone.c_str(), records[i], status)) << status.message;
    // Each save is first made alone, which gives the whole file it should produce.
    contents[i] = Bytes(alone);
    // Removed at once, so that shared.kvt is the only entry when they are counted at the end.
    fs::remove(alone);
  }
  const std::string shared = Path("shared.kvt");
  // Sized before the threads start and never resized, so each thread can write its own element
  // without a lock.
  std::vector<PresetStatus> statuses(kSaves);
  std::vector<std::thread> savers;
  std::atomic<int> ready{0};
  for (int i = 0; i < kSaves; ++i)
    savers.emplace_back([&, i] {
      // Each thread waits until all twenty have started. Without this the first might finish
      // before the last begins, and the saves would not overlap.
      ready.fetch_add(1);
      while (ready.load() < kSaves) std::this_thread::yield();
      SavePreset(shared.c_str(), records[i], statuses[i]);
    });
  // The statuses and the file may be read only after every thread has ended.
  for (std::thread& t : savers) t.join();
  for (int i = 0; i < kSaves; ++i) EXPECT_TRUE(statuses[i].ok) << i << ": " << statuses[i].message;
  // Which save comes last is not fixed, so the file may equal any one of the twenty.
  EXPECT_NE(std::find(contents.begin(), contents.end(), Bytes(shared)), contents.end()) << "the file is no save whole";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "a temporary was left";
}

// What cp refuses the editor refuses too: a file its user could not write.
TEST_F(PresetFiles, AFileItsUserCouldNotWriteIsRefusedAndStaysAsItWas) {
  const fs::path folder = dir_ / "shared";
  fs::create_directories(folder);
  // A save that makes a new file and renames it needs only the folder's permissions, not the old
  // file's. With the folder open to all, nothing but a check of the file itself can refuse the
  // save. Setting the mode here also gets round the umask that create_directories obeys.
  fs::permissions(folder, fs::perms::all);  // the user may make and rename files in it
  const std::string locked = (folder / "locked.kvt").string();
  // Root may write a read-only file, so this has to run as a plain user. The callback returns the
  // first thing that went wrong, or nullptr; an empty problem at the end means that every step
  // passed.
  const std::string problem = test::AsPlainUser([&]() -> const char* {
    // The user makes the file, so it owns it and may change its mode.
    Put(locked, "old content");
    if (chmod(locked.c_str(), 0444) != 0) return "cannot make the file read-only";
    PresetStatus status;
    if (SavePreset(locked.c_str(), VariedRecord(), status)) return "the read-only file was replaced";
    if (std::string(status.message) != "cannot write: the file is read-only") return "another message";
    std::ifstream in(locked);
    if (std::string(std::istreambuf_iterator<char>(in), {}) != "old content") return "the file changed";
    // The one entry is the locked file; a second would be a temporary that the refusal left.
    if (std::distance(fs::directory_iterator(folder), fs::directory_iterator()) != 1) return "a file was left";
    return nullptr;
  });
  EXPECT_EQ(problem, "");
}

TEST_F(PresetFiles, FilesThatCannotBePresetsAreRefusedByName) {
  AssignmentRecord r;
  int version = -1;
  PresetStatus status;
  EXPECT_FALSE(Load(Path("none.kvt"), r, version, status));
  EXPECT_NE(std::string(status.message).find("cannot open"), std::string::npos);
  Put(Path("empty.kvt"), "");
  EXPECT_FALSE(Load(Path("empty.kvt"), r, version, status));
  EXPECT_NE(std::string(status.message).find("empty"), std::string::npos);
  // The header's 29 bytes come on top of a full buffer's worth. If the file were read only as far
  // as the buffer goes, it would look like a header and a long comment, so it must be refused for
  // its size.
  Put(Path("big.kvt"), std::string("KARVELO EQUALIZER PRESET 003\n") + std::string(kPresetWorkBytes, '#'));
  EXPECT_FALSE(Load(Path("big.kvt"), r, version, status));
  EXPECT_NE(std::string(status.message).find("larger than 131072 bytes"), std::string::npos);
  // The length is given because a plain C string would end at the zero: 29 bytes of header and the
  // zero make 30.
  Put(Path("zero.kvt"), std::string("KARVELO EQUALIZER PRESET 003\n\0", 30));
  EXPECT_FALSE(Load(Path("zero.kvt"), r, version, status));
  EXPECT_NE(std::string(status.message).find("Improper Preset Format!"), std::string::npos);
}

// Where memory word p of a single-assignment chunk lies (memory B when inB).
size_t OffsetInSingleChunk(int version, int p, bool inB) {
  const int positions = PositionsOf(version);
  // Memory A begins at byte 44 and memory B one extra word after A's last. Version 3 has 33
  // positions, so B begins at 44 + 132 + 4 = 180; b4Gain, at index 9, lies at 80 in A and at 216
  // in B.
  const size_t first = inB ? 44 + 4 * static_cast<size_t>(positions) + 4 : 44;
  for (int i = 0; i < positions; ++i)
    if (kChunkOrder[i] == p) return first + 4 * static_cast<size_t>(i);
  // Offset 0 lies in the header, so callers must name a word that the version holds.
  return 0;
}

// A text preset refuses a word outside its values; a binary one did not
// (it loaded clamped) and now refuses it the same way.
TEST_F(PresetFiles, ABinaryPresetWithWordsOutsideTheirTablesIsRefusedChangingNothing) {
  const AssignmentRecord saved = VariedRecord();
  PresetStatus status;
  ASSERT_TRUE(SavePreset(Path("good.kvq").c_str(), saved, status)) << status.message;
  const std::vector<uint8_t> good = Bytes(Path("good.kvq"));
  AssignmentRecord oldWidths;
  oldWidths.memoryA[b4Width] = 159;  // the old scale's widest: taken
  const std::vector<uint8_t> oldGood = test::ChunkBytes(2).Single(oldWidths).bytes;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // The words to overwrite, each as byte offset and new value.
    std::vector<std::pair<size_t, int32_t>> words;
    const char* named;
  };
  // Each case spoils a copy of a chunk that loads. With two bad words the message names the first
  // in the chunk: b4Freq of memory A, not b1Mode of memory B. Bypass is the word at 40, just
  // before memory A; abSelect is at 312, just after memory B.
  const Case cases[] = {
      {"two words 0xFFFFFFFF", good,
       {{OffsetInSingleChunk(3, b4Freq, false), -1}, {OffsetInSingleChunk(3, b1Mode, true), -1}}, "b4Freq"},
      {"memory B's frequency", good, {{OffsetInSingleChunk(3, b7Freq, true), 5000}}, "b7Freq of memory B"},
      {"bypass 2", good, {{40, 2}}, "bypass"},
      {"abSelect -1", good, {{312, -1}}, "abSelect"},
      {"an old width below its scale", oldGood, {{OffsetInSingleChunk(2, b4Width, false), -1}}, "b4Width"},
      {"an old width past its scale", oldGood, {{OffsetInSingleChunk(2, b4Width, false), 161}}, "b4Width"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Patched in a copy, so the good chunk in the table is not changed.
    std::vector<uint8_t> bytes = c.bytes;
    for (auto [offset, word] : c.words) PutWord(bytes, offset, word);
    Put(Path("bad.kvq"), std::string(bytes.begin(), bytes.end()));
    const AssignmentRecord before = VariedRecord();
    AssignmentRecord r = before;
    int version = -1;
    EXPECT_FALSE(Load(Path("bad.kvq"), r, version, status));
    const std::string message = status.message;
    EXPECT_EQ(message.rfind("Improper Preset Format! (", 0), 0u) << message;
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
    EXPECT_EQ(std::memcmp(r.memoryA, before.memoryA, sizeof r.memoryA), 0);
    EXPECT_EQ(std::memcmp(r.memoryB, before.memoryB, sizeof r.memoryB), 0);
    EXPECT_EQ(r.bypass, before.bypass);
    EXPECT_EQ(r.abSelect, before.abSelect);
  }
  AssignmentRecord r;
  int version = -1;
  // The old chunk without a patch loads, and its 159 becomes 39. The two refusals of old widths
  // above are therefore due to the patched word alone.
  Put(Path("old.kvq"), std::string(oldGood.begin(), oldGood.end()));
  ASSERT_TRUE(Load(Path("old.kvq"), r, version, status)) << status.message;
  EXPECT_EQ(r.memoryA[b4Width], 39);
}

// Builds before the closing line wrote every word and no "end": such a file
// still loads. So a new file cut just before its closing line loads too, and
// means exactly what the whole file means; every other cut is refused.
TEST_F(PresetFiles, ATextPresetCutAtAnyByteIsRefused) {
  const AssignmentRecord saved = VariedRecord();
  PresetStatus status;
  ASSERT_TRUE(SavePreset(Path("whole.kvt").c_str(), saved, status)) << status.message;
  const std::vector<uint8_t> lf = Bytes(Path("whole.kvt"));
  std::vector<uint8_t> crlf;
  // The same text with CRLF line ends, so that cuts between '\r' and '\n' are tried as well.
  for (const uint8_t b : lf) {
    if (b == '\n') crlf.push_back('\r');
    crlf.push_back(b);
  }
  // The cast gives both pointers one type; without it the list's element type could not be
  // deduced, since lf is const and crlf is not.
  for (const std::vector<uint8_t>* whole : {&lf, static_cast<const std::vector<uint8_t>*>(&crlf)}) {
    const std::string text(whole->begin(), whole->end());
    // Where the closing line begins: "end" and its line end take 4 bytes with LF and 5 with CRLF.
    // This is the one cut that may load.
    const size_t closing = text.size() - (whole == &lf ? 4 : 5);
    ASSERT_EQ(text.substr(closing), whole == &lf ? "end\n" : "end\r\n");
    AssignmentRecord fromWhole;
    ASSERT_TRUE(ParsePresetText(*whole, fromWhole, status)) << status.message;
    // From the empty text up to one byte short of the whole. The longest cut still has "end" but
    // not its full line end, and is refused.
    for (size_t cut = 0; cut < whole->size(); ++cut) {
      SCOPED_TRACE(cut);
      // The defaults, which differ from the saved record, so words stored before a refusal would
      // show.
      const AssignmentRecord before;
      AssignmentRecord r = before;
      const bool taken = ParsePresetText(std::span(*whole).first(cut), r, status);
      // On a failure this prints up to 20 characters before the cut.
      EXPECT_EQ(taken, cut == closing) << text.substr(cut > 20 ? cut - 20 : 0, 20);
      // A cut that loads must give the whole file's values; a refused one must leave the defaults.
      const AssignmentRecord& expected = taken ? fromWhole : before;
      EXPECT_EQ(std::memcmp(r.memoryA, expected.memoryA, sizeof r.memoryA), 0);
      EXPECT_EQ(std::memcmp(r.memoryB, expected.memoryB, sizeof r.memoryB), 0);
      EXPECT_EQ(r.hq, expected.hq);
      EXPECT_EQ(r.abSelect, expected.abSelect);
    }
  }
  // "b4Freq = 420" cut to "42" is refused; a hand-written partial preset
  // without its closing line is refused, whole or cut: it cannot be told
  // from a file cut short.
  for (const char* text : {"KARVELO EQUALIZER PRESET 003\nb4Freq = 42", "KARVELO EQUALIZER PRESET 003\nb4Freq = 420\n"}) {
    SCOPED_TRACE(text);
    AssignmentRecord r;
    // strlen leaves out the closing zero, so the text ends just where the file would.
    EXPECT_FALSE(ParsePresetText(std::span(reinterpret_cast<const uint8_t*>(text), std::strlen(text)), r, status));
    EXPECT_NE(std::string(status.message).find("cut short"), std::string::npos) << status.message;
    // Neither 42 nor 420 may have been stored on the way to the refusal.
    EXPECT_EQ(r.memoryA[b4Freq], Info(b4Freq).defaultValue);
  }
}

// Opening a FIFO to read waits for a writer: the editor's thread, or
// kvhost, would hang. Anything but a regular file is refused at once. Should
// the read wait after all, the test opens the FIFO for writing and closing
// so that it ends, and fails.
TEST_F(PresetFiles, AnythingButARegularFileIsRefusedAtOnce) {
  const std::string fifo = Path("fifo.kvt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(Path("folder.kvq"));
  // Each stands for a different way to hang or fail: a FIFO without a writer, a folder, and a
  // device whose data never ends.
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{fifo, "it is a FIFO"}, {Path("folder.kvq"), "it is a folder"}, {"/dev/zero", "it is a device"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The read runs on a thread of its own so that this one can notice a read that waits. The
    // lambda refers to c, which is valid because get() below waits for the thread before the loop
    // goes on.
    std::future<std::pair<bool, std::string>> reading = std::async(std::launch::async, [&] {
      std::vector<uint8_t> work(kPresetWorkBytes);
      size_t length = 0;
      PresetStatus status;
      const bool read = ReadWholeFile(c.path.c_str(), work, length, status);
      // The message is copied into a string, since status ends with the lambda.
      return std::make_pair(read, std::string(status.message));
    });
    // A bound only for the failing case; a read that is refused at once does not wait it out.
    if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "the read waited on " << c.path;
      // Opening the write end lets the waiting reader go on, and closing it gives the reader an
      // end of file. O_NONBLOCK keeps this open from waiting in its turn when no reader is there.
      close(open(c.path.c_str(), O_WRONLY | O_NONBLOCK));
    }
    const auto [read, message] = reading.get();
    EXPECT_FALSE(read);
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace kv
