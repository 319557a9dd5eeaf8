/*
 * Fills a MenuContent supplied by the caller, which TrackMenu then shows. Each filling function
 * first resets the count and the default position, so one object can be filled again. In the two
 * lists an entry's command encodes its position, and the opener subtracts commandFirstListEntry to
 * get back to a value or a slot.
 */
#include "editor/MenuContent.h"

#include <cstring>

#include "editor/ChannelLabel.h"

namespace kv {

namespace {

// Appends a list entry; every entry after a full column starts the next one.
void AppendListEntry(MenuContent& out, const char* text, bool checked) {
  if (out.count >= MenuContent::kCapacity) return;
  MenuEntry& e = out.entries[out.count];
  e = MenuEntry{};
  e.command = commandFirstListEntry + static_cast<uint32_t>(out.count);
  e.text = text;
  e.checked = checked;
  // Entries 30, 60 and so on open a column; entry 0 is excluded because the first column needs no
  // break.
  e.newColumn = out.count > 0 && out.count % kMenuColumnItems == 0;
  ++out.count;
}

}  // namespace

void ValueListContent(ValueTable table, int32_t minimum, int32_t maximum, int32_t value, int32_t defaultValue,
                      MenuContent& out) {
  out.count = 0;
  out.defaultPosition = -1;
  for (int32_t v = minimum; v <= maximum && out.count < MenuContent::kCapacity; ++v)
    AppendListEntry(out, TableText(table, v), v == value);
  // The bold position counts from minimum, not from zero: with minimum 10 and default 12 it is 2.
  // A default outside the listed values leaves -1.
  if (defaultValue >= minimum && defaultValue - minimum < out.count) out.defaultPosition = defaultValue - minimum;
}

void AssignmentListContent(std::span<const Assignment> slots, uint32_t firstReturnChannel,
                           uint32_t firstOutputChannel, int editorSlot, MenuContent& out) {
  out.count = 0;
  out.defaultPosition = -1;
  for (int s = 0; s < static_cast<int>(slots.size()) && s < kSlotCount; ++s) {
    if (slots[s].activeFlag != 1) continue;
    // Taken before AppendListEntry raises the count, so the label, the slot and command 5100 + k
    // all share one index even when inactive slots are skipped.
    const int k = out.count;
    const ChannelLabelText label = ChannelLabel(slots[s].hostChannel, firstReturnChannel, firstOutputChannel);
    // The entry stores only a pointer, so the text must move from the local label into out, which
    // has to stay in place while the menu is built.
    std::memcpy(out.labels[k], label.text, sizeof out.labels[k]);
    out.listedSlots[k] = s;
    AppendListEntry(out, out.labels[k], s == editorSlot);
  }
}

void OptionsMenuContent(MenuContent& out) {
  out.count = 0;
  out.defaultPosition = -1;
  auto item = [&](uint32_t command, const char* text) { out.entries[out.count++] = {command, text, false, false, false}; };
  auto separator = [&] { out.entries[out.count++] = {0, "", false, false, true}; };
  item(commandHelp, "Help");
  separator();
  item(commandLoadPresets, "Load Presets");
  item(commandSavePresets, "Save Presets");
  separator();
  item(commandAbout, "About");
}

}  // namespace kv
