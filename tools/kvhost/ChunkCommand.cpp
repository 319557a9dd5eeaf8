// kvhost chunk write OUT: the settings chunk the host would store for an
// assignment made from the given settings (all-assignments form,
// commandWriteSettings with -1). kvhost chunk dump FILE: a readable listing
// of any chunk; its length tells the forms apart (settings/ChunkReader.h).
#include <cstdio>
#include <cstring>

#include "settings/ChunkReader.h"
#include "settings/PresetFile.h"
#include "tools/kvhost/ChunkListing.h"
#include "tools/kvhost/Commands.h"
#include "tools/kvhost/Failure.h"
#include "tools/kvhost/NearestWords.h"
#include "tools/kvhost/OutputFile.h"
#include "tools/kvhost/Printable.h"
#include "tools/kvhost/Session.h"
#include "tools/kvhost/SlotSettings.h"

namespace kvhost {

namespace {

constexpr char kWriteUsage[] =
    "chunk write OUT [--set NAME=TEXT]... [--preset FILE] [--chunk FILE] [--rate HZ] [--verbose]";
constexpr char kDumpUsage[] = "chunk dump FILE";

// The chunk is taken from the module after the settings are applied, not put together from the
// request, so it holds what the module made of them.
int WriteChunk(int argc, char** argv) {
  // A copy of the shared settings options, so that --rate can join them for this command alone.
  std::vector<std::string> valued = kSettingsOptions;
  valued.push_back("--rate");
  // Reading starts at 3, past the program name, "chunk" and "write".
  Args args(argc, argv, 3, valued, {"--verbose"});
  args.ExpectPositional(1, kWriteUsage);
  const SettingsRequest request = SettingsFromArgs(args);
  // The whole command line is read before the session is made, so a bad number is reported without
  // a module being started.
  const auto rate = static_cast<uint32_t>(args.Number("--rate", 48000, 8000, 768000));
  Session session(argv[0], rate, args.Has("--verbose"));
  ApplySettings(session.module, session.slot, request);
  const std::vector<uint8_t> chunk = WriteAllSettings(session.module);
  WriteOutputBytes(args.Positional()[0], chunk);
  std::printf("wrote %s: settings chunk version 003, all assignments, 1 assignment, %zu bytes\n",
              Printable(args.Positional()[0]).c_str(), chunk.size());
  return 0;
}

// Goes on with the line DumpChunk has begun with the slot and host words, and ends it.
void PrintEditorWords(const kv::AssignmentRecord& r) {
  if (r.editor.exists != 0) {
    std::printf("editor window at %d,%d size %dx%d", r.editor.left, r.editor.top, r.editor.width,
                r.editor.height);
  } else {
    std::printf("no editor window");
  }
  std::printf(", trackLink %s\n", r.trackLink != 0 ? "on" : "off");
}

// Needs no session: the file is read and listed by the chunk reader alone.
int DumpChunk(int argc, char** argv) {
  Args args(argc, argv, 3, {}, {});
  args.ExpectPositional(1, kDumpUsage);
  const std::string& path = args.Positional()[0];
  const std::vector<uint8_t> bytes = ReadFileBytes(path, kv::kChunkBufferBytes);
  const int version = kv::ChunkVersionOf(bytes);
  // Version 0 stands for a header that is not a settings chunk's, so neither form is tried.
  if (version == 0) Fail(path + ": " + kv::ChunkStatusText(kv::ChunkStatus::badHeader));

  // The form is settled first because each has its own reader and record layout: one bare record
  // here, a counted list of them below.
  if (kv::IsSingleAssignmentChunk(bytes)) {
    kv::AssignmentRecord record;
    int read = 0;
    kv::ReadSingleAssignment(bytes, record, read);
    std::printf("%s: settings chunk version 00%d, one assignment, %zu bytes\n", Printable(path).c_str(), version,
                bytes.size());
    std::printf("hostChannel %d (not restored), hostTag %d\n", record.hostChannel, record.hostTag);
    PrintRecordWords(record);
    return 0;
  }
  kv::SettingsChunk chunk;
  // The status is checked before anything is printed, so a refused chunk gives an error and no
  // partial listing.
  if (const kv::ChunkStatus status = kv::ReadAllAssignments(bytes, chunk); status != kv::ChunkStatus::accepted)
    Fail(path + ": " + kv::ChunkStatusText(status));
  std::printf("%s: settings chunk version 00%d, all assignments, %d assignment%s, %zu bytes\n", Printable(path).c_str(),
              version, chunk.count, chunk.count == 1 ? "" : "s", bytes.size());
  // Each assignment takes one heading line, finished by PrintEditorWords, and then its words.
  for (int i = 0; i < chunk.count; ++i) {
    const kv::AssignmentRecord& r = chunk.records[i];
    std::printf("slot %d: hostChannel %d, hostTag %d, ", r.slot, r.hostChannel, r.hostTag);
    PrintEditorWords(r);
    PrintRecordWords(r);
  }
  return 0;
}

}  // namespace

int ChunkCommand(int argc, char** argv) {
  // The count is checked before argv[2] is touched: for a bare "kvhost chunk" argc is 2 and
  // argv[2] is a null pointer, which strcmp must not be given. That case falls through to the
  // usage error.
  if (argc >= 3 && std::strcmp(argv[2], "write") == 0) return WriteChunk(argc, argv);
  if (argc >= 3 && std::strcmp(argv[2], "dump") == 0) return DumpChunk(argc, argv);
  FailUsage("chunk: expected \"write\" or \"dump\"" + NearestForm(argc, argv, {"write", "dump"}));
}

}  // namespace kvhost
