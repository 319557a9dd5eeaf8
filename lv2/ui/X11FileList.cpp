/*
 * Lets the user pick a file to open, or a folder and name to save under, in an X window drawn
 * entirely by this code. FileListState holds all that is shown: ChooseFileInX changes it on wheel,
 * click and key events, then has FileListPicture paint the whole picture again. The hit tests use
 * the same layout constants as the painting, so both must change together. Folder contents come
 * from ListFolder, and EnterFolder builds both the next folder and the chosen path.
 */
#include "lv2/ui/X11FileList.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

#include "lv2/ui/X11Prompt.h"
#include "platform/soft/SoftText.h"

namespace kv {

using platform::Rect;
using platform::SoftBitmap;

namespace {

constexpr int kMargin = 10, kRowHeight = 18, kListTop = 30, kRows = 13;
// 30 + 13 * 18 = 264, so the rows fill the list exactly and the name field starts at 270.
constexpr int kListBottom = kListTop + kRows * kRowHeight;
constexpr int kNameTop = kListBottom + 6, kButtonTop = kFileListHeight - 30, kButtonWidth = 80;
// Choose ends one margin left of Cancel: its right edge is width - 100, and Cancel begins at width
// - 90.
constexpr Rect kChooseButton = {kFileListWidth - 2 * (kButtonWidth + kMargin), kButtonTop,
                                kFileListWidth - kButtonWidth - 2 * kMargin, kButtonTop + 22};
constexpr Rect kCancelButton = {kFileListWidth - kButtonWidth - kMargin, kButtonTop, kFileListWidth - kMargin,
                                kButtonTop + 22};
constexpr platform::Color kFace = 0xF0F0F0, kList = 0xFFFFFF, kEdge = 0x808080, kText = 0x000000,
                          kFolderText = 0x804000;

bool Inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The one-pixel lines lie inside r, so a frame covers the outermost pixels of what was filled
// there before.
void Frame(SoftBitmap& p, const Rect& r) {
  p.FillRect({r.left, r.top, r.right, r.top + 1}, kEdge);
  p.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, kEdge);
  p.FillRect({r.left, r.top, r.left + 1, r.bottom}, kEdge);
  p.FillRect({r.right - 1, r.top, r.right, r.bottom}, kEdge);
}

}  // namespace

SoftBitmap FileListPicture(const FileListState& s) {
  static const std::unique_ptr<platform::SoftFont> font = platform::SoftFont::ForFace("MS Shell Dlg", -11, 400);
  SoftBitmap p(kFileListWidth, kFileListHeight, kFace);
  const Rect list = {kMargin, kListTop, kFileListWidth - kMargin, kListBottom};
  p.FillRect(list, kList);
  Frame(p, list);
  Frame(p, kCancelButton);
  // Without a font only the empty list and the Cancel frame appear; the window can still be used
  // to cancel.
  if (font == nullptr) return p;
  const uint32_t line = platform::kTextLeft | platform::kTextSingleLine | platform::kTextVerticalCenter;
  const uint32_t centred = platform::kTextCenter | platform::kTextSingleLine | platform::kTextVerticalCenter;
  platform::DrawTextBlock(p, *font, s.folder, {kMargin, 6, kFileListWidth - kMargin, kListTop - 4}, line, kText,
                          nullptr);
  // Stops at the last entry when fewer than kRows remain from firstShown on.
  for (int row = 0; row < kRows && s.firstShown + row < static_cast<int>(s.entries.size()); ++row) {
    const FolderEntry& e = s.entries[s.firstShown + row];
    const int top = kListTop + row * kRowHeight;
    platform::DrawTextBlock(p, *font, e.folder ? "[" + e.name + "]" : e.name,
                            {kMargin + 6, top, kFileListWidth - kMargin - 4, top + kRowHeight}, line,
                            e.folder ? kFolderText : kText, nullptr);
  }
  if (s.save) {
    const Rect field = {kMargin + 44, kNameTop, kFileListWidth - kMargin, kNameTop + 20};
    platform::DrawTextBlock(p, *font, "Name:", {kMargin, kNameTop, field.left, field.bottom}, line, kText, nullptr);
    p.FillRect(field, kList);
    Frame(p, field);
    // The bar after the name stands for the text cursor, which is always at the end.
    platform::DrawTextBlock(p, *font, s.name + "|", {field.left + 4, field.top, field.right - 4, field.bottom}, line,
                            kText, nullptr);
  }
  // To open, a click on a file chooses it: only saving needs a button.
  if (s.save) {
    Frame(p, kChooseButton);
    platform::DrawTextBlock(p, *font, "Save", kChooseButton, centred, kText, nullptr);
  }
  platform::DrawTextBlock(p, *font, "Cancel", kCancelButton, centred, kText, nullptr);
  return p;
}

// Returns an index into s.entries, not a row: with firstShown 3, y = 70 is row (70 - 30) / 18 = 2,
// entry 5. The bounds come first because division rounds towards zero, so y = 20 would otherwise
// count as row 0. Blank rows below the last entry give -1.
int FileListEntryAt(const FileListState& s, int x, int y) {
  if (x < kMargin || x >= kFileListWidth - kMargin || y < kListTop || y >= kListBottom) return -1;
  const int k = s.firstShown + (y - kListTop) / kRowHeight;
  return k < static_cast<int>(s.entries.size()) ? k : -1;
}

// Reports Choose even where the button is not drawn; the caller has to check that it is saving.
FileListButton FileListButtonAt(int x, int y) {
  if (Inside(kChooseButton, x, y)) return FileListButton::Choose;
  if (Inside(kCancelButton, x, y)) return FileListButton::Cancel;
  return FileListButton::NoButton;
}

// Returns false both on cancelling and when the window cannot open; path is written only when a
// name was chosen.
bool ChooseFileInX(const std::string& title, const std::string& folder, const std::vector<std::string>& patterns,
                   bool save, int centreX, int centreY, std::string& path) {
  FileListState s;
  s.folder = folder;
  s.entries = ListFolder(folder, patterns);
  s.save = save;
  X11Prompt prompt;
  if (!prompt.Open(centreX - kFileListWidth / 2, centreY - kFileListHeight / 2, FileListPicture(s), false,
                   title.c_str()))
    return false;
  bool chosen = false;
  // True ends the wait. An empty name keeps the window open, so Save does nothing until there is a
  // name.
  auto choose = [&](const std::string& name) {
    if (name.empty()) return false;
    path = EnterFolder(s.folder, name);
    chosen = true;
    return true;
  };
  prompt.Wait([&](const XEvent& event) {
    if (event.type == ButtonPress && (event.xbutton.button == Button4 || event.xbutton.button == Button5)) {
      // The highest first row that still fills the list: 20 entries give 7, and 13 or fewer give
      // 0, which rules out scrolling.
      const int last = std::max(0, static_cast<int>(s.entries.size()) - kRows);
      s.firstShown = std::clamp(s.firstShown + (event.xbutton.button == Button4 ? -3 : 3), 0, last);
    } else if (event.type == ButtonRelease && event.xbutton.button == Button1) {
      const int x = event.xbutton.x, y = event.xbutton.y;
      const FileListButton button = FileListButtonAt(x, y);
      if (button == FileListButton::Cancel) return true;
      if (button == FileListButton::Choose && save) return choose(s.name);
      const int k = FileListEntryAt(s, x, y);
      if (k < 0) return false;
      // A copy, because entering a folder replaces s.entries.
      const FolderEntry e = s.entries[k];
      if (!e.folder && !save) return choose(e.name);
      if (!e.folder) {
        // When saving, a click on a file only fills in its name; Save or Return confirms it.
        s.name = e.name;
      } else {
        s.folder = EnterFolder(s.folder, e.name);
        s.entries = ListFolder(s.folder, patterns);
        // The new folder may have fewer entries than the old scroll position.
        s.firstShown = 0;
      }
    } else if (event.type == KeyPress) {
      XKeyEvent key = event.xkey;
      char typed[8] = {};
      KeySym sym = 0;
      const int n = XLookupString(&key, typed, sizeof typed - 1, &sym, nullptr);
      if (sym == XK_Escape) return true;
      if (save && (sym == XK_Return || sym == XK_KP_Enter)) return choose(s.name);
      if (save && sym == XK_BackSpace && !s.name.empty()) s.name.pop_back();
      else if (save && n == 1 && typed[0] >= 0x20 && typed[0] != '/' && typed[0] != 0x7F) s.name += typed[0];
    } else {
      return false;
    }
    // Reached after events that may have changed the state; the other branches return before
    // redrawing.
    prompt.Show(FileListPicture(s));
    return false;
  });
  return chosen;
}

}  // namespace kv
