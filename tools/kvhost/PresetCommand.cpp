// kvhost preset save FILE: a preset file (.kvt text, any other name the
// binary .kvq) of an assignment made from the given settings.
// kvhost preset show FILE: what a preset file of either kind holds.
#include <cstdio>
#include <cstring>

#include "settings/PresetFile.h"
#include "tools/kvhost/ChunkListing.h"
#include "tools/kvhost/Commands.h"
#include "tools/kvhost/Failure.h"
#include "tools/kvhost/OutputFile.h"
#include "tools/kvhost/Printable.h"
#include "tools/kvhost/Session.h"
#include "tools/kvhost/SlotSettings.h"

namespace kvhost {

namespace {

constexpr char kSaveUsage[] =
    "preset save FILE [--set NAME=TEXT]... [--preset FILE] [--chunk FILE] [--rate HZ] [--verbose]";
constexpr char kShowUsage[] = "preset show FILE";

int SavePresetFile(int argc, char** argv) {
  std::vector<std::string> valued = kSettingsOptions;
  valued.push_back("--rate");
  Args args(argc, argv, 3, valued, {"--verbose"});
  args.ExpectPositional(1, kSaveUsage);
  const std::string& path = args.Positional()[0];
  const SettingsRequest request = SettingsFromArgs(args);
  const auto rate = static_cast<uint32_t>(args.Number("--rate", 48000, 8000, 768000));
  Session session(argv[0], rate, args.Has("--verbose"));
  ApplySettings(session.module, session.slot, request);
  const kv::AssignmentRecord record = ReadSlotSettings(session.module, session.slot);
  uint8_t bytes[kv::kLongestSavedPreset];
  WriteOutputBytes(path, std::span(bytes, kv::FormatPreset(path.c_str(), record, bytes)));
  std::printf("wrote %s: %s preset\n", Printable(path).c_str(),
              kv::IsTextPresetName(path.c_str()) ? "text" : "binary");
  return 0;
}

int ShowPreset(int argc, char** argv) {
  Args args(argc, argv, 3, {}, {});
  args.ExpectPositional(1, kShowUsage);
  const std::string& path = args.Positional()[0];
  const std::vector<uint8_t> bytes = ReadFileBytes(path, kv::kPresetWorkBytes);
  kv::AssignmentRecord record;
  int version = 0;
  kv::PresetStatus status;
  if (!kv::ParsePreset(bytes, record, version, status)) Fail(path + ": " + status.message);
  if (version == 0) {
    std::printf("%s: text preset (words it leaves out shown at their defaults)\n", Printable(path).c_str());
  } else {
    std::printf("%s: binary preset, settings chunk version 00%d, %zu bytes, hostTag %d\n", Printable(path).c_str(),
                version, bytes.size(), record.hostTag);
  }
  PrintRecordWords(record);
  return 0;
}

}  // namespace

int PresetCommand(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[2], "save") == 0) return SavePresetFile(argc, argv);
  if (argc >= 3 && std::strcmp(argv[2], "show") == 0) return ShowPreset(argc, argv);
  FailUsage("preset: expected \"save\" or \"show\"");
}

}  // namespace kvhost
