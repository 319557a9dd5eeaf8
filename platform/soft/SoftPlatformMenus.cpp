// Soft desktop: popup menus drawn onto the desktop while they are open,
// file dialogs and the shell's open, all recorded and answered by the script,
// or live by the answerer a user interface installed.
#include <algorithm>
#include <cstring>

#include "platform/soft/SoftFaults.h"
#include "platform/soft/SoftPlatform.h"

namespace kv::platform {
namespace {

// Builds popup menus, shows them as topmost windows holding a ready-made picture, and runs file
// dialogs and document opening without a real user interface. A menu is created, filled, tracked
// and destroyed through its handle; tracking works on a copy. Choices come from the installed
// answerer if there is one, otherwise from scripted answers. Menus, dialogs and documents are
// recorded under recordLock_ with numbers from one shared counter, which keeps their order
// relative to each other. objectLock_ guards the menu table and is not taken around the calls to
// the answerer.
constexpr char kMenuClass[] = "#menu";
// An item's width is check column plus text plus margin: text 40 wide gives 18 + 40 + 14 = 72.
constexpr int kItemHeight = 18, kSeparatorHeight = 8, kCheckColumn = 18, kTextMargin = 14, kColumnBar = 4;
constexpr Color kMenuFace = 0xF0F0F0, kMenuEdge = 0x808080, kMenuText = 0x000000;

// The cast relies on TrackPopupMenu storing the platform itself in the window's data.
std::intptr_t MenuWindowProcedure(void* desktop, WindowHandle window, uint32_t message, std::uintptr_t w,
                                  std::intptr_t l) {
  // The picture is drawn when the menu opens; painting only validates it.
  return static_cast<SoftPlatform*>(desktop)->DefaultWindowProc(window, message, w, l);
}

// The menu as the window system draws it: columns of items (a bar before
// each new column), a check mark, the default item in bold.
SoftBitmap MenuPicture(const std::vector<SoftPlatform::MenuItem>& items, int defaultPosition,
                       std::vector<Rect>& itemRects) {
  // Both fonts are made once, on the first call, and kept. Either may be null, which the measuring
  // and drawing below allow for.
  static const std::unique_ptr<SoftFont> normal = SoftFont::ForFace("MS Shell Dlg", -11, 400);
  static const std::unique_ptr<SoftFont> bold = SoftFont::ForFace("MS Shell Dlg", -11, 700);
  struct Column {
    // Covers the items from first up to but not including end.
    size_t first = 0, end = 0;
    int width = 0, height = 0;
  };
  std::vector<Column> columns;
  for (size_t i = 0; i < items.size(); ++i) {
    // The first item opens a column with or without the flag, so a flag on it does not leave an
    // empty column in front.
    if (columns.empty() || (items[i].flags & kMenuNewColumn)) columns.push_back({i, i, 0, 0});
    Column& c = columns.back();
    c.end = i + 1;
    const SoftFont* font = static_cast<int>(i) == defaultPosition ? bold.get() : normal.get();
    // Without a font, 8 per character is assumed, so a text of 5 characters counts as 40.
    const int text = font != nullptr ? font->TextWidth(items[i].text) : 8 * static_cast<int>(items[i].text.size());
    c.width = std::max(c.width, kCheckColumn + text + kTextMargin);
    c.height += items[i].separator ? kSeparatorHeight : kItemHeight;
  }
  // The 2 is the left and right edge. Columns of 72 and 60 give 2 + 72 + 4 + 60 = 138; three items
  // and a separator give a height of 3 * 18 + 8 = 62, and the picture adds 2 for its top and
  // bottom edges.
  int width = 2, height = 0;
  for (const Column& c : columns) {
    // Comparing addresses finds the first column only because the loop goes by reference; a copy
    // would never match.
    width += c.width + (&c != &columns.front() ? kColumnBar : 0);
    height = std::max(height, c.height);
  }
  SoftBitmap picture(width, height + 2, kMenuFace);
  // One rectangle per item, separators included, so the indexes of both lists agree. The
  // rectangles are relative to the picture, not the screen.
  itemRects.assign(items.size(), Rect{});
  auto edge = [&](Rect r) { picture.FillRect(r, kMenuEdge); };
  edge({0, 0, width, 1});
  edge({0, height + 1, width, height + 2});
  edge({0, 0, 1, height + 2});
  edge({width - 1, 0, width, height + 2});
  int x = 1;
  for (const Column& c : columns) {
    if (&c != &columns.front()) {
      // The bar takes one of the four columns of pixels between menu columns. After a first column
      // 72 wide, x is 73, the bar is drawn at 74 and the next column starts at 77.
      edge({x + 1, 1, x + 2, height + 1});
      x += kColumnBar;
    }
    int y = 1;
    for (size_t i = c.first; i < c.end; ++i) {
      const SoftPlatform::MenuItem& item = items[i];
      itemRects[i] = {x, y, x + c.width, y + (item.separator ? kSeparatorHeight : kItemHeight)};
      if (item.separator) {
        edge({x + 2, y + kSeparatorHeight / 2, x + c.width - 2, y + kSeparatorHeight / 2 + 1});
        y += kSeparatorHeight;
        continue;
      }
      if (item.flags & kMenuChecked) {
        // For an item at (1, 1) the mark runs from (6, 10) down to (9, 13) and up to (15, 7),
        // which stays left of the text starting at 19.
        const int cx = x + 5, cy = y + 9;
        DrawLineBits(picture, {cx, cy}, {cx + 3, cy + 3}, kMenuText);
        DrawLineBits(picture, {cx + 3, cy + 3}, {cx + 9, cy - 3}, kMenuText);
      }
      const SoftFont* font = static_cast<int>(i) == defaultPosition ? bold.get() : normal.get();
      if (font != nullptr)
        DrawTextBlock(picture, *font, item.text, {x + kCheckColumn, y, x + c.width, y + kItemHeight},
                      kTextLeft | kTextSingleLine | kTextVerticalCenter, kMenuText, nullptr);
      y += kItemHeight;
    }
    x += c.width;
  }
  return picture;
}

// Reads strings laid end to end, each closed by a null, until an empty one ends the list:
// "Images\0*.bmp\0\0" gives "Images" and "*.bmp". The list needs that second null, or reading runs
// past it. A null pointer gives no filters.
void SplitFilters(const char* filters, std::vector<std::string>& out) {
  for (const char* f = filters; f != nullptr && *f != 0; f += std::strlen(f) + 1) out.emplace_back(f);
}

}  // namespace

MenuHandle SoftPlatform::CreatePopupMenu() {
  return MadeOrNull([&] {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    return menuTable_.Add(std::make_unique<ShownMenu>());
  });
}

bool SoftPlatform::AppendMenuItem(MenuHandle menu, uint32_t command, const char* text, uint32_t flags) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  ShownMenu* m = menuTable_.Find(menu);
  if (m == nullptr || text == nullptr) return false;
  m->items.push_back({command, text, flags, false});
  return true;
}

bool SoftPlatform::AppendMenuSeparator(MenuHandle menu) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  ShownMenu* m = menuTable_.Find(menu);
  if (m == nullptr) return false;
  // With flags of 0 a separator cannot start a new column; it joins the current one.
  m->items.push_back({0, "", 0, true});
  return true;
}

// The position counts from 0 and includes separators. Items must be appended first, since a
// position outside the present list is ignored.
void SoftPlatform::SetMenuDefaultItem(MenuHandle menu, int position) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  ShownMenu* m = menuTable_.Find(menu);
  if (m != nullptr && position >= 0 && position < static_cast<int>(m->items.size())) m->defaultPosition = position;
}

void SoftPlatform::DestroyMenu(MenuHandle menu) {
  std::lock_guard<std::recursive_mutex> hold(objectLock_);
  menuTable_.Remove(menu);
}

// Returns the chosen command once the menu is closed, or 0 at once for an unknown or empty menu.
// The window is set up under objectLock_, but the answer is awaited after that block ends, so
// other threads can use the tables while the menu is open.
uint32_t SoftPlatform::TrackPopupMenu(MenuHandle menu, Point screen, bool rightButton, WindowHandle owner) {
  ShownMenu shown;
  WindowHandle window = 0;
  {
    std::lock_guard<std::recursive_mutex> hold(objectLock_);
    const ShownMenu* m = menuTable_.Find(menu);
    if (m == nullptr || m->items.empty()) return 0;
    // Working on a copy lets the menu be changed or destroyed while it is open without touching
    // the picture or the record.
    shown = *m;
    shown.at = screen;
    shown.rightButton = rightButton;
    shown.owner = owner;
    if (std::none_of(classes_.begin(), classes_.end(), [](const SoftClass& c) { return c.name == kMenuClass; })) {
      WindowClass c;
      c.name = kMenuClass;
      c.procedure = &MenuWindowProcedure;
      RegisterWindowClass(c);
    }
    SoftBitmap picture = MenuPicture(shown.items, shown.defaultPosition, shown.itemRects);
    // As the window system does, a menu that would leave the screen moves back onto it.
    const int left = std::max(0, std::min(screen.x, screen_.width - picture.width));
    // The outer max wins for a menu taller than the screen, so its top stays visible. On a screen
    // 600 high, a menu of 64 asked for at 580 opens at 536.
    const int top = std::max(0, std::min(screen.y, screen_.height - picture.height));
    WindowDescription d;
    d.className = kMenuClass;
    d.styles = kWindowPopup | kWindowTopmost;
    d.left = left;
    d.top = top;
    d.width = picture.width;
    d.height = picture.height;
    d.owner = owner;
    d.data = this;
    window = CreatePopupWindow(d);
    if (SoftWindow* w = windows_.Find(window)) {
      // The picture can be moved away here because its width and height were already read for the
      // description.
      w->pixels = std::move(picture);
      w->visible = true;
      w->invalid = w->erase = false;
    }
  }
  if (Answerer* answerer = CurrentAnswerer()) {
    const uint32_t chosen = answerer->ChooseMenuItem(shown, window);
    // Accepts only a command that belongs to an item of this menu; separators are left out because
    // they carry command 0.
    if (std::any_of(shown.items.begin(), shown.items.end(),
                    [&](const MenuItem& item) { return !item.separator && item.command == chosen; }))
      shown.chosen = chosen;
  } else {
    TakeMenuAnswer(shown);
  }
  DestroyWindow(window);
  std::lock_guard<std::mutex> hold(recordLock_);
  shown.order = recordOrder_++;
  menus_.push_back(shown);
  return shown.chosen;
}

// The script names an item by its place, counting from 1 and skipping separators: in Open,
// separator, Close, the answer "2" chooses Close. No answer or "none" leaves the choice unset.
void SoftPlatform::TakeMenuAnswer(ShownMenu& shown) {
  OpenPrompt("menu");
  int choices = 0;
  for (const MenuItem& item : shown.items) choices += item.separator ? 0 : 1;
  Answer answer;
  if (TakeAnswer("menu", std::to_string(choices) + " items", answer) && answer.value != "none") {
    const int k = std::atoi(answer.value.c_str());
    int seen = 0;
    for (const MenuItem& item : shown.items)
      if (!item.separator && ++seen == k) shown.chosen = item.command;
    // Text that is not a number becomes 0 through atoi, so it is recorded here like a number
    // beyond the last item.
    if (k < 1 || k > choices)
      RecordUnanswered({"menu", "", answer.tag,
                        "menu " + answer.value + ", but the menu has " + std::to_string(choices) + " items"});
  }
}

bool SoftPlatform::ChooseFileToOpen(WindowHandle owner, FileDialog& dialog) {
  return ChooseFile(owner, dialog, false);
}

bool SoftPlatform::ChooseFileToSave(WindowHandle owner, FileDialog& dialog) {
  return ChooseFile(owner, dialog, true);
}

// Shared by opening and saving. The caller's path buffer is written only on success, while the
// dialog is recorded whether or not a file was chosen.
bool SoftPlatform::ChooseFile(WindowHandle owner, FileDialog& d, bool save) {
  ShownDialog shown;
  shown.save = save;
  SplitFilters(d.filters, shown.filters);
  shown.filterIndex = d.filterIndex;
  shown.defaultExtension = d.defaultExtension != nullptr ? d.defaultExtension : "";
  shown.initialFolder = d.initialFolder != nullptr ? d.initialFolder : "";
  shown.owner = owner;
  Answer answer;
  bool chosen = false;
  if (Answerer* answerer = CurrentAnswerer()) {
    chosen = answerer->ChooseFile(shown, answer.value);
  } else {
    OpenPrompt("dialog");
    chosen = TakeAnswer("dialog", save ? "save" : "open", answer) && answer.value != "cancel";
  }
  std::string path = answer.value;
  if (chosen) {
    // A name typed without an extension gets the default one.
    const size_t name = path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1;
    if (save && !shown.defaultExtension.empty() && path.find('.', name) == std::string::npos)
      path += "." + shown.defaultExtension;
    // The extra 1 is for the closing null: 259 characters just fit a size of 260. A negative size
    // is raised to 0 before the cast, which would otherwise turn it into a huge one. A path that
    // does not fit is reported and then treated as a cancelled dialog.
    if (d.path == nullptr || path.size() + 1 > static_cast<size_t>(std::max(d.pathSize, 0))) {
      RecordUnanswered({"dialog", "", answer.tag, "the path is longer than the dialog takes"});
      chosen = false;
    } else {
      std::memcpy(d.path, path.c_str(), path.size() + 1);
      shown.chosen = path;
    }
  }
  std::lock_guard<std::mutex> hold(recordLock_);
  shown.order = recordOrder_++;
  dialogs_.push_back(shown);
  return chosen;
}

void SoftPlatform::OpenDocument(WindowHandle owner, const char* path) {
  {
    // The record is made first and its lock released before the answerer is called. recordLock_ is
    // not recursive, so an answerer that caused another record on this thread would otherwise
    // block.
    std::lock_guard<std::mutex> hold(recordLock_);
    documents_.push_back({path != nullptr ? path : "", owner, recordOrder_++});
  }
  if (Answerer* answerer = CurrentAnswerer()) answerer->OpenDocument(path != nullptr ? path : "");
}

}  // namespace kv::platform
