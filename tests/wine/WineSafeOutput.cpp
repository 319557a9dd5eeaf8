// Preset saves in Windows, as the DLL's editor makes them: a file replaced
// whole through a temporary of each save's own, a read-only file refused,
// the other attributes kept, nothing left behind.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "settings/PresetFile.h"
#include "settings/SafeOutput.h"
#include "tests/wine/WineTestSupport.h"

namespace {

// Counts failures over the whole run; main turns the count into the exit code.
kv::wine::Checks Check;

// Reads in binary so that the bytes compare as stored. A file that cannot be opened gives the same
// empty text as an empty one.
std::string Content(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

void Put(const std::string& path, const char* text) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fputs(text, f);
    std::fclose(f);
  }
}

// Every name in the folder but "." and "..".
int Entries(const std::string& folder) {
  // A folder that cannot be searched counts as 0, so the checks for exactly 1 entry also fail if
  // the folder or the preset is gone.
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    if (std::strcmp(found.cFileName, ".") != 0 && std::strcmp(found.cFileName, "..") != 0) ++count;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return count;
}

// Saves a fresh record that differs only in one gain. The read-only case passes 88 after 84, so a
// write that slipped through would not simply repeat the text it is compared with.
bool Save(const std::string& path, int32_t gain, std::string& problem) {
  kv::AssignmentRecord record;
  record.memoryA[kv::b4Gain] = gain;
  kv::PresetStatus status;
  const bool saved = kv::SavePreset(path.c_str(), record, status);
  problem = status.message;
  return saved;
}

}  // namespace

int main() {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  // The process id keeps runs at the same time out of each other's folder, which matters because
  // the checks count its entries.
  const std::string folder = std::string(temp) + "kv_safe_output_" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string preset = folder + "\\mine.kvt";
  std::string problem;

  Put(preset, "old");
  const bool saved = Save(preset, 80, problem);
  Check(saved && Content(preset).rfind("KARVELO EQUALIZER PRESET 003", 0) == 0,
        "a save replaces the old file whole");
  Check(Entries(folder) == 1, "no temporary is left");

  SetFileAttributesA(preset.c_str(), FILE_ATTRIBUTE_HIDDEN);
  Check(Save(preset, 84, problem) && (GetFileAttributesA(preset.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0,
        "a hidden file stays hidden");
  SetFileAttributesA(preset.c_str(), FILE_ATTRIBUTE_READONLY);
  const std::string before = Content(preset);
  // The && order matters: Save fills problem before it is compared.
  Check(!Save(preset, 88, problem) && problem == "cannot write: the file is read-only",
        "a read-only file is refused as read-only");
  Check(Content(preset) == before && Entries(folder) == 1, "the read-only file is as it was, nothing left");
  // The steps below commit to this same name, so the read-only mark has to go first.
  SetFileAttributesA(preset.c_str(), FILE_ATTRIBUTE_NORMAL);

  // Two saves open on one name at once: each has its own temporary, both
  // succeed, and the one committed last is the file.
  kv::SafeOutput first, second;
  const kv::SafeOutput::Options options;
  const uint8_t one[] = {'1'}, two[] = {'2'};
  const bool opened = first.Open(preset.c_str(), options) && second.Open(preset.c_str(), options);
  // Committed in the reverse order of opening, so "1" at the end shows that the commit order
  // decides; if the later opening won, the file would read "2".
  Check(opened && first.Write(one) && second.Write(two) && second.Commit() && first.Commit(),
        "two saves at once both succeed");
  Check(Content(preset) == "1" && Entries(folder) == 1, "the save committed last is the file, nothing left");

  // Only the start of the message is compared, leaving the reason after it open.
  Check(!Save(folder + "\\missing\\x.kvq", 80, problem) && problem.rfind("cannot write: ", 0) == 0,
        "a save into a missing folder says it cannot write");
  Check(!Save(folder, 80, problem) && problem == "cannot write: it is a folder", "a folder in the way is refused");

  // Windows does not delete a read-only file, nor remove a folder that still has entries, hence
  // this order.
  SetFileAttributesA(preset.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(preset.c_str());
  RemoveDirectoryA(folder.c_str());
  return Check.failures == 0 ? 0 : 1;
}
