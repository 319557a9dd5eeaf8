/*
 * Builds the texts of the five value tables into one array at compile time and parses such texts
 * back into numbers. BuildTexts lays the tables end to end and TableStart gives the offset of
 * each, so both must keep the same order and the entry counts must match. TableText hands out
 * pointers into that constant array, which stay valid for the whole program.
 */
#include "params/ValueTables.h"

#include <cstdlib>
#include <cstring>

namespace kv {
namespace {

// The zero-filled slot supplies the terminator, so a text must be shorter than its array. Put
// checks nothing at run time, but writing outside the array during constant evaluation stops the
// build.
struct TextWriter {
  ValueText slot{};
  int length = 0;
  constexpr void Put(char c) { slot.text[length++] = c; }
  constexpr void PutUnsigned(unsigned v) {
    char digits[10] = {};
    int n = 0;
    // Digits come out lowest first and are written in reverse. The do loop runs at least once, so
    // 0 yields "0".
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    while (n > 0) Put(digits[--n]);
  }
};

// Gain index i is -18 + 0.25 i dB, with two decimals and no plus sign.
constexpr ValueText GainEntry(int i) {
  TextWriter w;
  int quarters = -72 + i;
  // The sign is written separately because the whole part can be zero: index 71 is -1 quarter and
  // must read "-0.25".
  if (quarters < 0) w.Put('-');
  unsigned magnitude = static_cast<unsigned>(quarters < 0 ? -quarters : quarters);
  w.PutUnsigned(magnitude / 4);
  w.Put('.');
  unsigned hundredths = magnitude % 4 * 25;
  w.Put(static_cast<char>('0' + hundredths / 10));
  w.Put(static_cast<char>('0' + hundredths % 10));
  return w.slot;
}

// 1 Hz steps to 100 Hz, 10 Hz steps to 990 Hz, then 100 Hz steps written as
// thousands, the letter k and the hundreds digit.
constexpr ValueText FrequencyEntry(int i) {
  TextWriter w;
  if (i <= 84) {
    w.PutUnsigned(static_cast<unsigned>(16 + i));
  } else if (i <= 173) {
    w.PutUnsigned(static_cast<unsigned>(110 + 10 * (i - 85)));
  } else {
    // Counting in hundreds of hertz keeps this in integers: index 289 gives 125, written as
    // "12k5".
    unsigned hundreds = static_cast<unsigned>(10 + (i - 174));
    w.PutUnsigned(hundreds / 10);
    w.Put('k');
    w.PutUnsigned(hundreds % 10);
  }
  return w.slot;
}

constexpr ValueText WidthEntry(int i) {
  TextWriter w;
  // Index 0 is 0.1, so the value in tenths is i + 1: index 12 gives "1.3" and index 39 gives
  // "4.0".
  w.PutUnsigned(static_cast<unsigned>((i + 1) / 10));
  w.Put('.');
  w.PutUnsigned(static_cast<unsigned>((i + 1) % 10));
  return w.slot;
}

constexpr ValueText Literal(const char* s) {
  TextWriter w;
  while (*s != 0) w.Put(*s++);
  return w.slot;
}

constexpr std::array<ValueText, kValueTextCount> BuildTexts() {
  std::array<ValueText, kValueTextCount> t{};
  int n = 0;
  for (int i = 0; i < kGainEntries; ++i) t[n++] = GainEntry(i);
  for (int i = 0; i < kFrequencyEntries; ++i) t[n++] = FrequencyEntry(i);
  for (int i = 0; i < kWidthEntries; ++i) t[n++] = WidthEntry(i);
  for (const char* s : {"6", "12", "24", "48"}) t[n++] = Literal(s);
  for (const char* s : {"All", "LR", "L", "R", "M", "S"}) t[n++] = Literal(s);
  return t;
}

constexpr int TableStart(ValueTable table) {
  switch (table) {
    case ValueTable::Gain: return 0;
    case ValueTable::Frequency: return kGainEntries;
    case ValueTable::Width: return kGainEntries + kFrequencyEntries;
    case ValueTable::Slope: return kGainEntries + kFrequencyEntries + kWidthEntries;
    case ValueTable::Channel: break;
  }
  return kGainEntries + kFrequencyEntries + kWidthEntries + kSlopeEntries;
}

}  // namespace

// constinit demands constant initialization, so the texts are ready before any dynamic initializer
// runs.
constinit const std::array<ValueText, kValueTextCount> kValueTexts = BuildTexts();

int EntryCount(ValueTable table) {
  switch (table) {
    case ValueTable::Gain: return kGainEntries;
    case ValueTable::Frequency: return kFrequencyEntries;
    case ValueTable::Width: return kWidthEntries;
    case ValueTable::Slope: return kSlopeEntries;
    case ValueTable::Channel: break;
  }
  return kChannelEntries;
}

// The index is not checked: one past a table's end lands in the next table, so callers clamp it
// first.
const char* TableText(ValueTable table, int i) { return kValueTexts[TableStart(table) + i].text; }

double ParseGainText(const char* text) { return std::atof(text); }
double ParseWidthText(const char* text) { return std::atof(text); }

double ParseFrequencyText(const char* text) {
  ValueText scratch{};
  // The table text is constant, so the k is replaced in a copy. Copying one character less than
  // the zeroed buffer holds keeps it terminated.
  std::strncpy(scratch.text, text, sizeof scratch.text - 1);
  char* k = std::strchr(scratch.text, 'k');
  if (k == nullptr) return std::atof(scratch.text);
  *k = '.';
  return std::atof(scratch.text) * 1000.0;
}

}  // namespace kv
