/*
 * Takes the settings options from the command line to a created slot in two stages.
 * SettingsFromArgs checks the option texts and collects them without needing a module;
 * ApplySettings later reads any file and restores the result into the slot. Chunk or preset goes
 * in first, and the single words are then laid over whatever the slot holds, so they win. Failures
 * at either stage end the command through the Failure helpers.
 */
#include "tools/kvhost/SettingsOptions.h"

#include "params/ParamTable.h"
#include "settings/ChunkReader.h"
#include "settings/ChunkWriter.h"
#include "settings/PresetFile.h"
#include "tools/kvhost/Failure.h"
#include "tools/kvhost/NearestWords.h"
#include "tools/kvhost/Printable.h"
#include "tools/kvhost/SlotSettings.h"

namespace kvhost {

namespace {

// A chunk file: a single-assignment chunk goes in as it stands, so the
// module reads an old version itself; of an all-assignments chunk the first
// assignment is taken, completed as the module would restore it.
void RestoreChunkFile(HostedModule& module, int32_t slot, const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path, kv::kChunkBufferBytes);
  // Version 0 means the header was not recognised; such a file is turned away before its bytes
  // reach the module.
  if (kv::ChunkVersionOf(bytes) == 0) Fail(path + ": " + kv::ChunkStatusText(kv::ChunkStatus::badHeader));
  if (kv::IsSingleAssignmentChunk(bytes)) {
    RestoreSlotChunk(module, slot, bytes, path);
    return;
  }
  kv::SettingsChunk chunk;
  if (const kv::ChunkStatus status = kv::ReadAllAssignments(bytes, chunk); status != kv::ChunkStatus::accepted)
    Fail(path + ": " + kv::ChunkStatusText(status));
  // records[0] is used below, so an empty chunk has to stop here.
  if (chunk.count == 0) Fail(path + ": the chunk holds no assignment");
  if (chunk.count > 1)
    Warn(path + " holds " + std::to_string(chunk.count) + " assignments; using the first (slot " +
         std::to_string(chunk.records[0].slot) + ")");
  // The record is restored into `slot`, the one this session created; the slot number stored in
  // the file serves only for the warning.
  kv::AssignmentRecord record = chunk.records[0];
  kv::CompleteWithDefaults(record);
  RestoreSlotSettings(module, slot, record, path);
}

// A binary preset goes in as it stands; a text preset changes the words it
// names in the slot's present settings.
void RestorePresetFile(HostedModule& module, int32_t slot, const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path, kv::kPresetWorkBytes);
  // Parsing starts from the slot's present settings, so the words a text preset leaves out keep
  // their values, including those from an earlier restore.
  kv::AssignmentRecord record = ReadSlotSettings(module, slot);
  int version = 0;
  kv::PresetStatus status;
  if (!kv::ParsePreset(bytes, record, version, status)) Fail(path + ": " + status.message);
  // A version other than 0 marks a binary preset. Its original bytes are sent and the parsed
  // record is dropped, so here parsing serves only as a check.
  if (version != 0) {
    RestoreSlotChunk(module, slot, bytes, path);
  } else {
    RestoreSlotSettings(module, slot, record, path);
  }
}

std::vector<std::string> ParamNames() {
  std::vector<std::string> names;
  for (int p = 0; p < kv::kParamCount; ++p) names.emplace_back(kv::Info(p).name);
  return names;
}

// Words 1..33 go into the memory abSelect names, so abSelect is taken first.
void SetWords(kv::AssignmentRecord& record, const std::vector<WordSetting>& words) {
  // This pass fixes which memory is active before any word is stored. A b4Gain listed ahead of
  // abSelect therefore still lands in the memory that abSelect names. If a word is given twice,
  // the later one wins.
  for (const WordSetting& w : words)
    if (w.param == kv::abSelect) record.abSelect = w.value;
  for (const WordSetting& w : words) {
    // bypass and hq are fields of the record itself, outside the memories. Everything else indexes
    // the active memory by parameter number, so a new parameter kept outside it needs its own case
    // here.
    switch (w.param) {
      case kv::bypass: record.bypass = w.value; break;
      case kv::hq: record.hq = w.value; break;
      case kv::abSelect: break;
      default: record.ActiveMemory()[w.param] = w.value; break;
    }
  }
}

}  // namespace

WordSetting ParseSetOption(const std::string& option) {
  // Splits at the first equals sign: b4Gain=6.00 gives b4Gain and 6.00. The two parts serve only
  // the messages, since ParseNamedValue gets the whole option.
  const auto eq = option.find('=');
  if (eq == std::string::npos) FailArgument("--set " + option + ": expected NAME=TEXT, e.g. b4Gain=6.00");
  const std::string name = option.substr(0, eq), text = option.substr(eq + 1);
  const kv::NamedValue named = kv::ParseNamedValue(option);
  // The name is checked before the value, because the nearest texts below are looked up by a valid
  // parameter number.
  if (named.param < 0)
    FailArgument("--set " + option + ": no parameter is called \"" + name +
                 "\"; nearest: " + QuotedList(NearestWords(name, ParamNames(), 3)) + " (kvhost params lists them)");
  if (!named.value)
    FailArgument("--set " + option + ": \"" + text + "\" is not a value of " + name + "; nearest: " +
         kv::NearestTexts(named.param, text));
  return {named.param, *named.value};
}

// The commands call this before creating their Session, so a mistyped word fails without loading
// the module. The files are only named here; their contents are checked in ApplySettings.
SettingsRequest SettingsFromArgs(const Args& args) {
  SettingsRequest request;
  request.chunkFile = args.Value("--chunk");
  request.presetFile = args.Value("--preset");
  if (!request.chunkFile.empty() && !request.presetFile.empty())
    FailArgument("give either --chunk or --preset, not both");
  for (const std::string& s : args.Values("--set")) request.words.push_back(ParseSetOption(s));
  return request;
}

// With an empty request nothing is restored and the slot keeps the settings it was created with.
void ApplySettings(HostedModule& module, int32_t slot, const SettingsRequest& request) {
  if (!request.chunkFile.empty()) RestoreChunkFile(module, slot, request.chunkFile);
  if (!request.presetFile.empty()) RestorePresetFile(module, slot, request.presetFile);
  if (request.words.empty()) return;
  // Read after the file has been restored, so words not named by --set keep the values from the
  // chunk or preset.
  kv::AssignmentRecord record = ReadSlotSettings(module, slot);
  SetWords(record, request.words);
  RestoreSlotSettings(module, slot, record, "--set");
}

}  // namespace kvhost
