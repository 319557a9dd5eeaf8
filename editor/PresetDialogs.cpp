#include "editor/PresetDialogs.h"

namespace kv {

using namespace platform;

namespace {

constexpr char kWarningCaption[] = "WARNING!";
// Name and pattern pairs; the literal's own zero ends the list.
constexpr char kSaveFilters[] = "All Files  *.*\0*.*\0KVEQ Preset File  *.kvq\0*.kvq\0";
constexpr char kLoadFilters[] =
    "All Files  *.*\0*.*\0KVEQ Preset File  *.kvq\0*.kvq\0KVTQ Preset File  *.kvt\0*.kvt\0";
constexpr int kAllFilesFilter = 1, kPresetFilter = 2;
// Room for any path the preset files take (Linux's 4096 bytes): a longer
// answer from the dialog is dropped as if cancelled.
constexpr int kLongestPath = 4096;

FileDialog Dialog(Editor& e, const char* filters, int filterIndex, const char* defaultExtension, char* path) {
  FileDialog d;
  d.filters = filters;
  d.filterIndex = filterIndex;
  d.defaultExtension = defaultExtension;
  d.initialFolder = e.Host().PresetFolder();
  d.path = path;
  d.pathSize = kLongestPath;
  return d;
}

}  // namespace

void LoadPresets(Editor& e) {
  const int slot = e.editorSlot;
  char path[kLongestPath] = "";
  // Any name is taken as it is typed: the content tells the kind of preset.
  FileDialog d = Dialog(e, kLoadFilters, kAllFilesFilter, nullptr, path);
  // The host may close the editor or show another assignment meanwhile.
  if (!e.Platform().ChooseFileToOpen(e.window, d) || !e.Shows(slot)) return;
  char problem[512];
  if (!e.Site().LoadPresetFile(slot, path, problem, sizeof problem)) {
    e.Platform().ShowWarningBox(kWarningCaption, problem);
    return;
  }
  e.ShowEditor(slot, 0);  // every value of the preset shows
  e.Host().EditFinished();
}

void SavePresets(Editor& e) {
  const int slot = e.editorSlot;
  char path[kLongestPath] = "";
  FileDialog d = Dialog(e, kSaveFilters, kPresetFilter, "kvq", path);
  if (!e.Platform().ChooseFileToSave(e.window, d) || !e.Shows(slot)) return;
  char problem[512];
  if (!e.Site().SavePresetFile(slot, path, problem, sizeof problem))
    e.Platform().ShowWarningBox(kWarningCaption, problem);
}

}  // namespace kv
