// The constant value tables whose texts the editor shows.
//
// Physical values are obtained only by parsing these texts, so the editor, the
// filter designs and the stored settings can never disagree about a value.
// The five tables lie one after the other in 16-byte slots:
// gains (145), frequencies (365), widths (40), slopes (4), channels (6).
#pragma once

#include <array>
#include <cstddef>

namespace kv {

struct ValueText {
  char text[16];
};

enum class ValueTable { Gain, Frequency, Width, Slope, Channel };

constexpr int kGainEntries = 145;
constexpr int kFrequencyEntries = 365;
constexpr int kWidthEntries = 40;
constexpr int kSlopeEntries = 4;
constexpr int kChannelEntries = 6;
constexpr int kValueTextCount =
    kGainEntries + kFrequencyEntries + kWidthEntries + kSlopeEntries + kChannelEntries;

// All slots in their fixed order.
extern const std::array<ValueText, kValueTextCount> kValueTexts;

int EntryCount(ValueTable table);
// Text of entry i; i must lie in 0..EntryCount(table)-1.
const char* TableText(ValueTable table, int i);

// Number conversions of table texts.
double ParseGainText(const char* text);       // "-18.00" .. "18.00" in dB
double ParseWidthText(const char* text);      // "0.1" .. "4.0"
double ParseFrequencyText(const char* text);  // "16" .. "990", "1k0" .. "20k0" in Hz

}  // namespace kv
