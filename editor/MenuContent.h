// What the editor's three popup menus hold, as plain data: pure functions of
// the edit state or the slot tables, so the rules (which items, which one is
// checked or bold, where a column starts) are tested without a window.
#pragma once

#include <cstdint>
#include <span>

#include "params/Assignment.h"
#include "params/ValueTables.h"

namespace kv {

// Commands of the Options menu; the k-th entry of a list returns 5100 + k.
enum MenuCommand : uint32_t {
  commandLoadPresets = 5000,
  commandSavePresets = 5002,
  commandAbout = 5004,
  commandHelp = 5006,
  commandFirstListEntry = 5100,
};

// Long lists are laid out in columns of this many items.
constexpr int kMenuColumnItems = 30;

struct MenuEntry {
  uint32_t command = 0;
  const char* text = "";
  bool checked = false;
  bool newColumn = false;  // starts a new column, with a bar
  bool separator = false;
};

struct MenuContent {
  static constexpr int kCapacity = 365;  // the longest list: every frequency
  MenuEntry entries[kCapacity];
  int count = 0;
  int defaultPosition = -1;  // the entry shown in bold, -1 none
  // The assignment list's texts and the slot each entry stands for.
  char labels[kSlotCount][16] = {};
  int listedSlots[kSlotCount] = {};
};

// The values minimum..maximum of a field, the edit value checked and the
// default in bold.
void ValueListContent(ValueTable table, int32_t minimum, int32_t maximum, int32_t value, int32_t defaultValue,
                      MenuContent& out);

// Every active assignment in slot order, named by its host channel, the one
// the editor shows checked.
void AssignmentListContent(std::span<const Assignment> slots, uint32_t firstReturnChannel,
                           uint32_t firstOutputChannel, int editorSlot, MenuContent& out);

// "Help", a separator, "Load Presets", "Save Presets", a separator, "About".
void OptionsMenuContent(MenuContent& out);

}  // namespace kv
