/*
 * Puts the soft desktop's menus, boxes and file dialogs on the user's real screen and hands the
 * answers back. Positions on the soft desktop pass through OnRoot, which needs the editor's X11
 * window and its soft window to line them up. Warnings and file choices go to a desktop program
 * when one is on the path, else to the editor's own X11 windows.
 */
#include "x11editor/UiPrompts.h"

#include <unistd.h>

#include "x11editor/DesktopPaths.h"
#include "x11editor/DesktopTools.h"
#include "x11editor/X11Box.h"
#include "x11editor/X11FileList.h"
#include "x11editor/X11Menu.h"
#include "x11editor/X11PressBox.h"

namespace kv {

using platform::SoftPlatform;

namespace {
constexpr char kCaption[] = "Karvelo Equalizer";

}  // namespace

// Finds where the X11 window's corner lies on the root, then adds the point's distance from the
// soft editor's corner. With the X11 window at (300, 200) and the soft editor at (40, 30), the
// point (50, 70) becomes (310, 240). It uses a short-lived connection of its own; without a
// display the point comes back unchanged.
platform::Point UiPrompts::OnRoot(platform::Point screen) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return screen;
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, view_ != nullptr ? view_->Handle() : 0, DefaultRootWindow(display), 0, 0, &x, &y,
                        &child);
  XCloseDisplay(display);
  const platform::Rect editor = desktop_.WindowScreenRect(editorWindow_.load(std::memory_order_relaxed));
  return {x + screen.x - editor.left, y + screen.y - editor.top};
}

uint32_t UiPrompts::ChooseMenuItem(const SoftPlatform::ShownMenu& menu, platform::WindowHandle window) {
  const platform::Rect r = desktop_.WindowScreenRect(window);
  const platform::Point at = OnRoot({r.left, r.top});
  return AnswerMenuInX(menu, desktop_.WindowPixels(window), at.x, at.y);
}

void UiPrompts::ShowBox(const SoftPlatform::Box& box) {
  // Without --no-markup zenity would read '<' and '&' in the text as markup.
  if (ProgramOnPath("zenity")) {
    std::string ignored;
    RunProgram({"zenity", "--warning", "--no-wrap", "--no-markup", "--title=" + box.caption, "--text=" + box.text},
               ignored);
    return;
  }
  const platform::Point centre = EditorCentre();
  AnswerBoxInX(box.caption, box.text, centre.x, centre.y);
}

uint32_t UiPrompts::AwaitPress(platform::WindowHandle box) {
  SoftPlatform::WindowState state;
  // A box the desktop cannot describe is answered at once, with no X11 window opened.
  if (!desktop_.DescribeWindow(box, state)) return platform::kMsgOther;
  // The editor as it is, where the menu that opened the box covered it:
  // the host's idle calls wait until the box is answered.
  if (view_ != nullptr) view_->PresentWhole(desktop_.WindowPixels(editorWindow_.load(std::memory_order_relaxed)));
  // The window manager frames the picture with the box's own title.
  const platform::Point client = OnRoot(desktop_.ClientToScreen(box, {0, 0}));
  return AwaitPressInX(state.title.c_str(), desktop_.WindowPixels(box), client.x, client.y);
}

void UiPrompts::Warn(const std::string& text) { ShowBox({kCaption, text}); }

bool UiPrompts::ChooseFile(const SoftPlatform::ShownDialog& dialog, std::string& path) {
  // The filters come as name, pattern, name, pattern...
  std::vector<std::string> zenity = {"zenity", "--file-selection"};
  std::string kdialogFilter;
  // The dialog's own filter (counted from 1) first: both programs start with the first.
  const size_t pairs = dialog.filters.size() / 2;
  // An index of 0 or less counts as the first filter.
  const size_t first = dialog.filterIndex >= 1 ? static_cast<size_t>(dialog.filterIndex - 1) : 0;
  for (size_t k = 0; k < pairs; ++k) {
    // Starts at the dialog's filter and wraps round: with three pairs and filterIndex 2, the pairs
    // come as 1, 2, 0, so i is 2, 4, 0. With no pairs the loop does not run and nothing is divided
    // by zero.
    const size_t i = 2 * ((first + k) % pairs);
    zenity.push_back("--file-filter=" + dialog.filters[i] + " | " + dialog.filters[i + 1]);
    if (!kdialogFilter.empty()) kdialogFilter += "\n";
    // kdialog takes the pattern before the name, the reverse of zenity, with one filter to a line.
    kdialogFilter += dialog.filters[i + 1] + "|" + dialog.filters[i];
  }
  const std::string folder = dialog.initialFolder.empty() ? "." : UnixPath(dialog.initialFolder);
  if (dialog.save) zenity.insert(zenity.end(), {"--save", "--confirm-overwrite"});
  // The closing slash makes zenity start in the folder; without it the last part would be taken as
  // a file name.
  zenity.push_back("--filename=" + folder + (folder.back() == '/' ? "" : "/"));
  // A program that is found has the last word: an empty path means nothing was chosen, and neither
  // kdialog nor our own list is tried after it.
  if (ProgramOnPath("zenity")) return RunProgram(zenity, path) && !path.empty();
  const char* kdialogMode = dialog.save ? "--getsavefilename" : "--getopenfilename";
  if (ProgramOnPath("kdialog")) return RunProgram({"kdialog", kdialogMode, folder, kdialogFilter}, path) && !path.empty();
  // Our own list shows the preset files; "All Files" would list everything.
  std::vector<std::string> patterns;
  // Patterns sit at the odd places. If "*.*" was the only one, none is left, and ListFolder then
  // shows folders alone.
  for (size_t i = 1; i < dialog.filters.size(); i += 2)
    if (dialog.filters[i] != "*.*") patterns.push_back(dialog.filters[i]);
  const platform::Point centre = EditorCentre();
  return ChooseFileInX(dialog.save ? "Save Presets" : "Load Presets", folder, patterns, dialog.save, centre.x,
                       centre.y, path);
}

// The middle is taken on the soft desktop first, since OnRoot expects soft coordinates.
platform::Point UiPrompts::EditorCentre() {
  const platform::Rect editor = desktop_.WindowScreenRect(editorWindow_.load(std::memory_order_relaxed));
  return OnRoot({(editor.left + editor.right) / 2, (editor.top + editor.bottom) / 2});
}

// The file is checked before the program, so a missing manual is reported as such even where
// xdg-open is not installed.
void UiPrompts::OpenDocument(const std::string& document) {
  const std::string path = UnixPath(document);
  if (access(path.c_str(), R_OK) != 0)
    Warn("The file " + path + " is not there: it cannot be opened.");
  else if (!ProgramOnPath("xdg-open"))
    Warn("The file " + path + " cannot be opened: xdg-open (Debian's xdg-utils) is not installed.");
  else if (!StartProgram({"xdg-open", path}))
    Warn("The file " + path + " could not be opened: xdg-open did not start.");
}

}  // namespace kv
