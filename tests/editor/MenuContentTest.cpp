// The contents of the three popup menus as tables: items, checks, the bold
// default and where columns start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/MenuContent.h"

namespace kv::test {
namespace {

// A menu with entries has a first column that no entry marks, and each marked entry opens one
// more. An empty menu has none.
int Columns(const MenuContent& m) {
  int columns = m.count > 0 ? 1 : 0;
  for (int i = 0; i < m.count; ++i) columns += m.entries[i].newColumn ? 1 : 0;
  return columns;
}

struct ListCase {
  const char* name;
  ValueTable table;
  int32_t maximum, value, defaultValue;
  int count, columns;
  const char* checkedText;
  const char* defaultText;
};

// The lists run from 0 to the maximum inclusive, so the count is the maximum plus 1, and the
// columns are the count divided by 30, rounded up: 365 entries need 13. Gains move in quarter
// decibels around 72, so 80 reads (80 - 72) / 4 = 2.00.
const ListCase kLists[] = {
    {"Frequencies", ValueTable::Frequency, 364, 64, 64, 365, 13, "80", "80"},
    {"B1FreqAtItsDefault", ValueTable::Frequency, 364, 0, 0, 365, 13, "16", "16"},
    {"Gains", ValueTable::Gain, 144, 80, 72, 145, 5, "2.00", "0.00"},
    {"Widths", ValueTable::Width, 39, 12, 12, 40, 2, "1.3", "1.3"},
    {"SlopesWithoutHQ", ValueTable::Slope, 1, 1, 1, 2, 1, "12", "12"},
    {"SlopesWithHQ", ValueTable::Slope, 3, 3, 1, 4, 1, "48", "12"},
    {"Monitor", ValueTable::Channel, 5, 0, 0, 6, 1, "All", "All"},
};

TEST(MenuContent, ValueListsHoldEveryValueInColumnsOf30) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.name);
    MenuContent m;
    ValueListContent(c.table, 0, c.maximum, c.value, c.defaultValue, m);
    ASSERT_EQ(m.count, c.count);
    EXPECT_EQ(Columns(m), c.columns);
    std::vector<std::string> checked;
    for (int i = 0; i < m.count; ++i) {
      EXPECT_EQ(m.entries[i].command, 5100u + i);
      EXPECT_EQ(m.entries[i].newColumn, i > 0 && i % 30 == 0) << i;
      if (m.entries[i].checked) checked.push_back(m.entries[i].text);
    }
    // Comparing the whole list also catches a second checked entry.
    EXPECT_EQ(checked, std::vector<std::string>{c.checkedText});
    // Position and value are the same number only because these lists start at 0. An ASSERT, since
    // the position is used as an index next.
    ASSERT_EQ(m.defaultPosition, c.defaultValue);
    EXPECT_STREQ(m.entries[m.defaultPosition].text, c.defaultText);
  }
}

TEST(MenuContent, AValueOutsideItsTableChecksNothing) {
  MenuContent m;
  ValueListContent(ValueTable::Slope, 0, 1, 3, 1, m);  // 48 dB kept from HQ, shown without it
  for (int i = 0; i < m.count; ++i) EXPECT_FALSE(m.entries[i].checked);
}

TEST(MenuContent, TheAssignmentListNamesChannelsByGroup) {
  static Assignment slots[kSlotCount];
  // The array is static and keeps its contents if the test is repeated in one process, so every
  // slot is freed by hand.
  for (Assignment& a : slots) a.activeFlag = 0;
  const int32_t channels[][2] = {{0, 0}, {3, 25}, {9, 40}};  // slot, host channel
  for (const auto& [slot, channel] : channels) {
    slots[slot].activeFlag = 1;
    slots[slot].hostChannel = channel;
  }
  MenuContent m;
  // Channels below 24 are inputs, those from 24 returns and those from 32 outputs, each group
  // numbered from 1: 25 gives 25 - 24 + 1 = 2 and 40 gives 40 - 32 + 1 = 9. The 3 is the slot
  // shown, which is entry 1 here.
  AssignmentListContent(slots, 24, 32, 3, m);
  ASSERT_EQ(m.count, 3);
  const char* texts[] = {"In 01", "Rtn 02", "Out 09"};
  const int listed[] = {0, 3, 9};
  for (int k = 0; k < 3; ++k) {
    EXPECT_STREQ(m.entries[k].text, texts[k]);
    // Free slots are skipped, so an entry's position is not its slot, and listedSlots leads from
    // one to the other.
    EXPECT_EQ(m.listedSlots[k], listed[k]);
    EXPECT_EQ(m.entries[k].checked, k == 1);
    EXPECT_EQ(m.entries[k].command, 5100u + k);
  }
  EXPECT_EQ(m.defaultPosition, -1);

  // Slots 0 to 30 make 31 entries, one more than a column holds. The last is on channel 30, hence
  // 30 - 24 + 1 = 7 among the returns.
  for (int s = 0; s < 31; ++s) {
    slots[s].activeFlag = 1;
    slots[s].hostChannel = s;
  }
  AssignmentListContent(slots, 24, 32, 0, m);
  ASSERT_EQ(m.count, 31);
  EXPECT_EQ(Columns(m), 2);
  EXPECT_TRUE(m.entries[30].newColumn);
  EXPECT_STREQ(m.entries[30].text, "Rtn 07");
}

TEST(MenuContent, TheOptionsMenu) {
  MenuContent m;
  OptionsMenuContent(m);
  ASSERT_EQ(m.count, 6);
  // A command of 0 stands for a separator, which has no text.
  const uint32_t commands[] = {5006, 0, 5000, 5002, 0, 5004};
  const char* texts[] = {"Help", "", "Load Presets", "Save Presets", "", "About"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(m.entries[i].command, commands[i]);
    EXPECT_STREQ(m.entries[i].text, texts[i]);
    EXPECT_EQ(m.entries[i].separator, commands[i] == 0);
  }
}

}  // namespace
}  // namespace kv::test
