/*
 * Paints the file list and turns mouse and key events into changes of one FileListState. A handled
 * event goes through a function that works on that state, such as Click, PressKey or ScrollRows;
 * while the outcome stays Open, the whole picture is then painted anew from it and shown. Painting
 * and hit testing share the same layout constants, so a click lands on what is drawn there. The
 * path is handed out for the outcome Chosen alone.
 */
#include "x11editor/X11FileList.h"

#include <X11/keysym.h>

#include <optional>

#include "platform/soft/SoftText.h"
#include "x11editor/Utf8Text.h"
#include "x11editor/X11KeyText.h"
#include "x11editor/X11Prompt.h"

namespace kv {

using platform::Rect;
using platform::SoftBitmap;
using platform::SoftFont;

namespace {

constexpr int kMargin = 10, kRowHeight = 18, kListTop = 30;
constexpr int kListBottom = kListTop + kFileListRows * kRowHeight;
constexpr int kNameTop = kListBottom + 6, kButtonTop = kFileListHeight - 30, kButtonWidth = 80;
// In the width of 420, Save spans x from 240 to 320 and Cancel from 330 to 410, with a margin
// between and after them.
constexpr Rect kChooseButton = {kFileListWidth - 2 * (kButtonWidth + kMargin), kButtonTop,
                                kFileListWidth - kButtonWidth - 2 * kMargin, kButtonTop + 22};
constexpr Rect kCancelButton = {kFileListWidth - kButtonWidth - kMargin, kButtonTop, kFileListWidth - kMargin,
                                kButtonTop + 22};
constexpr Rect kNameField = {kMargin + 44, kNameTop, kFileListWidth - kMargin, kNameTop + 20};
constexpr platform::Color kFace = 0xF0F0F0, kList = 0xFFFFFF, kEdge = 0x808080, kText = 0x000000,
                          kFolderText = 0x804000, kSelected = platform::Rgb(0x33, 0x66, 0xCC), kSelectedText = 0xFFFFFF,
                          kSelectedAside = 0xD0D0D0, kNoticeText = platform::Rgb(0xA0, 0, 0);
constexpr char32_t kEllipsis = 0x2026;

bool Inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void Frame(SoftBitmap& p, const Rect& r) {
  p.FillRect({r.left, r.top, r.right, r.top + 1}, kEdge);
  p.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, kEdge);
  p.FillRect({r.left, r.top, r.left + 1, r.bottom}, kEdge);
  p.FillRect({r.right - 1, r.top, r.right, r.bottom}, kEdge);
}

// How many characters from one end of the text fit in the width.
size_t FittingCount(const SoftFont& font, std::u32string_view text, int width, bool fromEnd) {
  int used = 0;
  size_t n = 0;
  for (; n < text.size(); ++n) {
    const char32_t c = fromEnd ? text[text.size() - 1 - n] : text[n];
    used += font.TextWidth(std::u32string_view(&c, 1));
    // The character that overflows is not counted: at 6 pixels each and a width of 20, three fit.
    // A negative width gives 0, which leaves just the ellipsis.
    if (used > width) break;
  }
  return n;
}

// Text too wide for its place loses whole characters, at its end or at its
// start, for an ellipsis.
std::u32string FitEnd(const SoftFont& font, const std::u32string& text, int width) {
  if (font.TextWidth(text) <= width) return text;
  const int room = width - font.TextWidth(std::u32string_view(&kEllipsis, 1));
  return text.substr(0, FittingCount(font, text, room, false)) + kEllipsis;
}

std::u32string FitStart(const SoftFont& font, const std::u32string& text, int width) {
  if (font.TextWidth(text) <= width) return text;
  const int room = width - font.TextWidth(std::u32string_view(&kEllipsis, 1));
  return kEllipsis + text.substr(text.size() - FittingCount(font, text, room, true));
}

constexpr uint32_t kOneLine = platform::kTextLeft | platform::kTextSingleLine | platform::kTextVerticalCenter;

void DrawLineIn(SoftBitmap& p, const SoftFont& font, const std::u32string& text, const Rect& r,
                platform::Color color) {
  platform::DrawTextBlock(p, font, text, r, kOneLine, color, nullptr);
}

void DrawEntries(SoftBitmap& p, const SoftFont& font, const FileListState& s) {
  // To open there is no name field, so the list counts as focused even if nameFocused is set; to
  // save, the selection turns grey while the name has the focus.
  const bool listFocused = !s.save || !s.nameFocused;
  for (int row = 0; row < kFileListRows && s.firstShown + row < static_cast<int>(s.entries.size()); ++row) {
    const int k = s.firstShown + row;
    const FolderEntry& e = s.entries[k];
    const int top = kListTop + row * kRowHeight;
    const Rect place = {kMargin + 6, top, kFileListWidth - kMargin - 4, top + kRowHeight};
    platform::Color color = e.folder ? kFolderText : kText;
    if (k == s.selected) {
      p.FillRect({kMargin + 1, top, kFileListWidth - kMargin - 1, top + kRowHeight},
                 listFocused ? kSelected : kSelectedAside);
      if (listFocused) color = kSelectedText;
    }
    std::u32string shown = DecodeUtf8(e.name);
    if (e.folder) shown = U"[" + shown + U"]";
    DrawLineIn(p, font, FitEnd(font, shown, place.right - place.left), place, color);
  }
}

void DrawNameField(SoftBitmap& p, const SoftFont& font, const FileListState& s) {
  platform::DrawTextBlock(p, font, "Name:", {kMargin, kNameTop, kNameField.left, kNameField.bottom}, kOneLine,
                          kText, nullptr);
  p.FillRect(kNameField, kList);
  Frame(p, kNameField);
  const Rect inside = {kNameField.left + 4, kNameField.top, kNameField.right - 4, kNameField.bottom};
  // The end of a long name stays in view, where typing goes on.
  const std::u32string shown = DecodeUtf8(s.name) + (s.nameFocused ? U"|" : U"");
  // The bar that marks the focus is part of the text, so it is measured with the name and stays in
  // view when the start is cut.
  DrawLineIn(p, font, FitStart(font, shown, inside.right - inside.left), inside, kText);
}

// Buttons and the name field are tried before the list. A click on empty space reaches Activate
// with -1, so Activate must accept an index that names no entry.
FileListOutcome Click(FileListState& s, int x, int y) {
  switch (FileListButtonAt(s, x, y)) {
    case FileListButton::Cancel: return FileListOutcome::Cancelled;
    case FileListButton::Choose: return ChooseName(s);
    case FileListButton::NameField: s.nameFocused = true; return FileListOutcome::Open;
    case FileListButton::NoButton: return Activate(s, FileListEntryAt(s, x, y));
  }
  return FileListOutcome::Open;
}

// Keypad keys are listed by their movement names and not by their digits, so with Num Lock on the
// digits stay free to be typed into the name.
std::optional<FileListKey> KeyOf(KeySym sym) {
  switch (sym) {
    case XK_Up: case XK_KP_Up: return FileListKey::Up;
    case XK_Down: case XK_KP_Down: return FileListKey::Down;
    case XK_Prior: case XK_KP_Prior: return FileListKey::PageUp;
    case XK_Next: case XK_KP_Next: return FileListKey::PageDown;
    case XK_Home: case XK_KP_Home: return FileListKey::Home;
    case XK_End: case XK_KP_End: return FileListKey::End;
    case XK_Return: case XK_KP_Enter: return FileListKey::Return;
    case XK_BackSpace: return FileListKey::BackSpace;
    case XK_Tab: case XK_KP_Tab: case XK_ISO_Left_Tab: return FileListKey::Tab;
    case XK_Escape: return FileListKey::Escape;
    default: return std::nullopt;
  }
}

}  // namespace

SoftBitmap FileListPicture(const FileListState& s) {
  static const std::unique_ptr<SoftFont> font = SoftFont::ForFace("MS Shell Dlg", -11, 400);
  SoftBitmap p(kFileListWidth, kFileListHeight, kFace);
  const Rect list = {kMargin, kListTop, kFileListWidth - kMargin, kListBottom};
  p.FillRect(list, kList);
  if (font != nullptr) {
    const Rect header = {kMargin, 6, kFileListWidth - kMargin, kListTop - 4};
    DrawLineIn(p, *font, FitStart(*font, DecodeUtf8(s.folder), header.right - header.left), header, kText);
    DrawEntries(p, *font, s);
    if (s.save) DrawNameField(p, *font, s);
  }
  // Frames need no font and come after the entries, so the list and the buttons stay visible when
  // no font is found.
  Frame(p, list);
  Frame(p, kCancelButton);
  // To open, a click on a file chooses it: only saving needs a button.
  if (s.save) Frame(p, kChooseButton);
  if (font == nullptr) return p;
  const uint32_t centred = platform::kTextCenter | platform::kTextSingleLine | platform::kTextVerticalCenter;
  if (s.save) platform::DrawTextBlock(p, *font, "Save", kChooseButton, centred, kText, nullptr);
  platform::DrawTextBlock(p, *font, "Cancel", kCancelButton, centred, kText, nullptr);
  const std::string& notice = s.notice.empty() ? s.problem : s.notice;
  // The text below stops 6 pixels short of the first button: at 234 when saving, at 324 when
  // opening, where no Save button is drawn.
  const int noticeRight = (s.save ? kChooseButton.left : kCancelButton.left) - 6;
  platform::DrawTextBlock(p, *font, notice, {kMargin, kButtonTop - 2, noticeRight, kFileListHeight - 2},
                          platform::kTextLeft | platform::kTextWordBreak, kNoticeText, nullptr);
  return p;
}

int FileListEntryAt(const FileListState& s, int x, int y) {
  // The bounds come before the division, because C++ rounds toward zero: y = 20 would give (20 -
  // 30) / 18 = 0 and pass for the first row.
  if (x < kMargin || x >= kFileListWidth - kMargin || y < kListTop || y >= kListBottom) return -1;
  // With firstShown 5, a click at y = 70 lies in row (70 - 30) / 18 = 2 and so on entry 7, if the
  // list reaches that far.
  const int k = s.firstShown + (y - kListTop) / kRowHeight;
  return k < static_cast<int>(s.entries.size()) ? k : -1;
}

FileListButton FileListButtonAt(const FileListState& s, int x, int y) {
  if (Inside(kCancelButton, x, y)) return FileListButton::Cancel;
  if (s.save && Inside(kChooseButton, x, y)) return FileListButton::Choose;
  if (s.save && Inside(kNameField, x, y)) return FileListButton::NameField;
  return FileListButton::NoButton;
}

bool ChooseFileInX(const std::string& title, const std::string& folder, const std::vector<std::string>& patterns,
                   bool save, int centreX, int centreY, std::string& path) {
  FileListState s;
  StartFileList(s, folder, patterns, save);
  X11Prompt prompt;
  if (!prompt.Open(centreX - kFileListWidth / 2, centreY - kFileListHeight / 2, FileListPicture(s), false,
                   title.c_str()))
    return false;
  // Needs the connection and window that Open made, and is declared after the prompt so that it is
  // destroyed before it.
  X11KeyText keys(prompt.Connection(), prompt.Handle());
  FileListOutcome outcome = FileListOutcome::Open;
  prompt.Wait([&](const XEvent& event) {
    // X reports each wheel notch as a press and a release of button 4 or 5. Acting on the press,
    // and limiting clicks to button 1, makes a notch scroll once.
    if (event.type == ButtonPress && (event.xbutton.button == Button4 || event.xbutton.button == Button5)) {
      ScrollRows(s, event.xbutton.button == Button4 ? -3 : 3);
    } else if (event.type == ButtonRelease && event.xbutton.button == Button1) {
      outcome = Click(s, event.xbutton.x, event.xbutton.y);
    } else if (event.type == KeyPress) {
      XKeyEvent key = event.xkey;
      std::string text;
      const KeySym sym = keys.Read(key, text);
      // Keys with a task here go first, so text that Read returns for them is not typed into the
      // name.
      if (const std::optional<FileListKey> k = KeyOf(sym)) outcome = PressKey(s, *k);
      else if (!text.empty()) TypeText(s, text);
      else return false;
    } else {
      return false;
    }
    if (outcome != FileListOutcome::Open) return true;
    prompt.Show(FileListPicture(s));
    return false;
  });
  // A window closed by other means leaves the outcome at Open, which counts as cancelled, and
  // `path` keeps its old value.
  if (outcome != FileListOutcome::Chosen) return false;
  path = s.chosen;
  return true;
}

}  // namespace kv
