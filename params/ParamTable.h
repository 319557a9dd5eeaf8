// One row per parameter word: its code name, range, default and the kind of
// value it holds. Everything that clamps, resets, reports or prints a word
// reads this table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "params/ParamBlock.h"
#include "params/ValueTables.h"

namespace kv {

enum class ParamKind {
  Switch,      // 0 off, 1 on (bypass, hq)
  Trim,        // slider position 5..105, 0.25 dB per step
  Table,       // index into a value table
  Mode,        // channel mode 0..5
  Type,        // 0 shelf, 1 peak
  GraphRange,  // 0 +-6 dB, 1 +-12 dB, 2 +-24 dB
  ABSelect,    // 0 memory A, 1 memory B
};

struct ParamInfo {
  const char* name;
  int32_t minimum;
  int32_t maximum;
  int32_t defaultValue;
  ParamKind kind;
  ValueTable table;  // meaningful for ParamKind::Table
};

// The rows in word order; Info is read on the audio thread every buffer.
extern const ParamInfo kParamRows[kParamCount];
inline const ParamInfo& Info(int p) { return kParamRows[p]; }

inline int32_t ClampToRange(int p, int32_t v) {
  const ParamInfo& i = Info(p);
  return v < i.minimum ? i.minimum : (v > i.maximum ? i.maximum : v);
}

// Word number of a code name ("b4Gain"), or -1.
int ParamByName(const std::string& name);

// The value as a person reads it: the editor's table text, "off"/"LR"/.../"S"
// for modes, "shelf"/"peak", "on"/"off", "A"/"B", trim in dB ("-3.25").
std::string ValueToText(int p, int32_t v);
// The inverse; nothing when the text names no value of the word.
std::optional<int32_t> TextToValue(int p, const std::string& text);
// "NAME=TEXT" ("b4Gain=6.00"): the word (-1 when the name is unknown or
// there is no '=') and its value (none when TEXT is not one of its values).
struct NamedValue {
  int param = -1;
  std::optional<int32_t> value;
};
NamedValue ParseNamedValue(const std::string& nameEqualsText);
// Up to `count` valid texts of the word nearest to `text`, for error messages;
// common spellings count as the value they mean ("1kHz", "1.0k" and "1000Hz"
// are nearest "1k0", "6dB" "6.00", "lr" "LR").
std::string NearestTexts(int p, const std::string& text, int count = 3);

// Trim gain in dB of a slider position: (55 - position) x 0.25.
double TrimDb(int32_t position);

}  // namespace kv
