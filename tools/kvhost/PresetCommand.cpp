// kvhost preset save FILE: a preset file (.kvt text, any other name the
// binary .kvq) of an assignment made from the given settings.
// kvhost preset show FILE: what a preset file of either kind holds.
// kvhost preset factory DIR: the factory presets, each as NAME.kvq and NAME.kvt,
// into DIR, made with its parents when missing.
#include <cstdio>
#include <cstring>
#include <sstream>

#include "lv2/Presets.h"
#include "settings/PresetFile.h"
#include "tools/kvhost/ChunkListing.h"
#include "tools/kvhost/Commands.h"
#include "tools/kvhost/Failure.h"
#include "tools/kvhost/Folders.h"
#include "tools/kvhost/NearestWords.h"
#include "tools/kvhost/OutputFile.h"
#include "tools/kvhost/Printable.h"
#include "tools/kvhost/Session.h"
#include "tools/kvhost/SlotSettings.h"

namespace kvhost {

namespace {

constexpr char kSaveUsage[] =
    "preset save FILE [--set NAME=TEXT]... [--preset FILE] [--chunk FILE] [--rate HZ] [--verbose]";
constexpr char kShowUsage[] = "preset show FILE";
constexpr char kFactoryUsage[] = "preset factory DIR";

// The preset's settings as the record the module writes for its assignment.
kv::AssignmentRecord RecordOf(Session& session, const SettingsRequest& request) {
  ApplySettings(session.module, session.slot, request);
  return ReadSlotSettings(session.module, session.slot);
}

void WritePreset(const std::string& path, const kv::AssignmentRecord& record) {
  uint8_t bytes[kv::kLongestSavedPreset];
  WriteOutputBytes(path, std::span(bytes, kv::FormatPreset(path.c_str(), record, bytes)));
}

int SavePresetFile(int argc, char** argv) {
  std::vector<std::string> valued = kSettingsOptions;
  valued.push_back("--rate");
  Args args(argc, argv, 3, valued, {"--verbose"});
  args.ExpectPositional(1, kSaveUsage);
  const std::string& path = args.Positional()[0];
  const SettingsRequest request = SettingsFromArgs(args);
  const auto rate = static_cast<uint32_t>(args.Number("--rate", 48000, 8000, 768000));
  Session session(argv[0], rate, args.Has("--verbose"));
  WritePreset(path, RecordOf(session, request));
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

// Steep cuts need HQ, so every factory preset has it on.
int WriteFactoryPresets(int argc, char** argv) {
  Args args(argc, argv, 3, {}, {});
  args.ExpectPositional(1, kFactoryUsage);
  const std::string& folder = args.Positional()[0];
  MakeFolders(folder);
  for (const kv::BundledPreset& preset : kv::kBundledPresets) {
    Session session(argv[0], 48000, false);  // each from the defaults
    SettingsRequest request;
    request.words.push_back(ParseSetOption("hq=on"));
    std::istringstream words(preset.words);
    for (std::string word; words >> word;) request.words.push_back(ParseSetOption(word));
    const kv::AssignmentRecord record = RecordOf(session, request);
    for (const char* extension : {".kvq", ".kvt"}) {
      const std::string path = folder + "/" + preset.id + extension;
      WritePreset(path, record);
      std::printf("wrote %s: %s\n", Printable(path).c_str(), preset.label);
    }
  }
  return 0;
}

}  // namespace

int PresetCommand(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[2], "save") == 0) return SavePresetFile(argc, argv);
  if (argc >= 3 && std::strcmp(argv[2], "show") == 0) return ShowPreset(argc, argv);
  if (argc >= 3 && std::strcmp(argv[2], "factory") == 0) return WriteFactoryPresets(argc, argv);
  FailUsage("preset: expected \"save\", \"show\" or \"factory\"" +
            NearestForm(argc, argv, {"save", "show", "factory"}));
}

}  // namespace kvhost
