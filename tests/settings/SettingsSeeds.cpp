// Writes the fuzzer's seed corpus into a folder, made when missing: valid
// chunks of every version in both forms, and text presets, whole and
// hand-written.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "params/ParamTable.h"
#include "settings/ChunkWriter.h"
#include "settings/PresetText.h"
#include "tests/settings/ChunkBytes.h"

namespace {

using namespace kv;

// Each memory word is drawn from its own minimum to maximum, both ends included, so a record holds
// no word outside its table's range.
AssignmentRecord RandomRecord(std::mt19937& rng, int slot) {
  AssignmentRecord r;
  r.slot = slot;
  r.hostChannel = slot;
  r.bypass = static_cast<int32_t>(rng() % 2);
  r.hq = static_cast<int32_t>(rng() % 2);
  r.abSelect = static_cast<int32_t>(rng() % 2);
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) {
    r.memoryA[p] = std::uniform_int_distribution<int32_t>(Info(p).minimum, Info(p).maximum)(rng);
    r.memoryB[p] = std::uniform_int_distribution<int32_t>(Info(p).minimum, Info(p).maximum)(rng);
  }
  r.editor = {40, 50, 642, 370, slot % 2};
  return r;
}

// Gives true only when opening, writing and closing all succeed. The close stands first in the
// last expression so that the file is closed even after a short write, and its result counts
// because buffered bytes may only reach the disk then.
bool Put(const std::string& dir, const char* name, const std::vector<uint8_t>& bytes) {
  const std::string path = dir + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// The terminating null is not among the bytes.
std::vector<uint8_t> Text(const char* s) { return std::vector<uint8_t>(s, s + std::char_traits<char>::length(s)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kv_settings_seeds DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  // With an error code the call does not throw when the folder cannot be made; the first Put then
  // fails and main returns 1.
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // A fixed seed, so that runs of the same build write the same records.
  std::mt19937 rng(1);
  std::vector<AssignmentRecord> records;
  // 29 is odd and so shares no factor with 64: the slots run 3, 32, 61, 26 and on through all 64
  // without a repeat, out of order.
  for (int i = 0; i < 64; ++i) records.push_back(RandomRecord(rng, (i * 29 + 3) % 64));

  bool ok = true;
  for (int count : {0, 1, 2, 64}) {
    std::vector<uint8_t> chunk(AllAssignmentsBytes(count));
    WriteAllAssignments(std::span(records.data(), static_cast<size_t>(count)), chunk);
    // After a failed Put, ok stays false and the later calls are skipped.
    ok = ok && Put(dir, ("all003_" + std::to_string(count)).c_str(), chunk);
  }
  for (int version : {1, 2}) {
    const std::vector<AssignmentRecord> two(records.begin(), records.begin() + 2);
    ok = ok && Put(dir, ("all00" + std::to_string(version)).c_str(), test::AllAssignmentsChunk(version, two));
    ok = ok && Put(dir, ("single00" + std::to_string(version)).c_str(), test::ChunkBytes(version).Single(records[5]).bytes);
  }
  std::vector<uint8_t> single(kSingleAssignmentBytes);
  WriteSingleAssignment(records[7], single);
  ok = ok && Put(dir, "single003", single);
  // The intact bytes are already on disk as single003, so the buffer can be changed in place for
  // the second file.
  single[316] = 0;  // the closing -1 is not read
  ok = ok && Put(dir, "single003_unclosed", single);
  ok = ok && Put(dir, "hostbuffer003", test::InHostBuffer(test::AllAssignmentsChunk(3, {records[1], records[2]})));

  char text[4096];
  // The length bounds what is written from text; the older form below drops its last four bytes,
  // "end\n".
  const size_t length = FormatPresetText(records[9], text);
  ok = ok && Put(dir, "whole.kvt", std::vector<uint8_t>(text, text + length));
  // As builds before the closing line "end" wrote it.
  ok = ok && Put(dir, "older.kvt", std::vector<uint8_t>(text, text + length - 4));
  ok = ok && Put(dir, "partial.kvt",
                 Text("KARVELO EQUALIZER PRESET 003\r\n# hand-written\r\nb4Gain = 6.00\r\nb4Freq=2k5\r\n"
                      "b4Mode = LR\r\nabSelect = B\r\n[B]\r\nb4Gain = -3\r\nend\r\n"));
  ok = ok && Put(dir, "improper.kvt", Text("KARVELO EQUALIZER PRESET 003\nb4Gain = 1.10\n"));
  if (!ok) {
    std::fprintf(stderr, "kv_settings_seeds: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
