// The parameters a host sees, one row each, in the order of the LV2 control
// ports: bypass, trim, the bands' words band by band (mode, type, frequency,
// gain, width, then the cut bands' slope), monitor, high quality, and the
// dither switch, which is no word of the assignment but the instance's own.
// Every format names, ranges and values its parameters from here, and the
// LV2 bundle's description is generated from it.
//
// A parameter's value is its word's value (a table index, a slider position,
// an enumeration; dither 0 or 1); hosts see the plain value it names
// (instance/PlainValues.h). Values count in steps ascending by plain value:
// step 0 is the smallest plain value (for trim the highest slider position),
// step stepCount the largest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "params/ParamBlock.h"

namespace kv {

enum class HostParameterKind { Word, Bypass, Dither };
enum class ValueUnit { None, Decibels, Hertz, Octaves, DecibelsPerOctave };

struct HostParameter {
  const char* name;  // as hosts list it ("B4 gain")
  HostParameterKind kind;
  int word;  // the parameter word; -1 for dither
  int band;  // the band the word belongs to, 1..7, or 0
  ValueUnit unit;
};

constexpr int kHostParameterCount = 35;
extern const HostParameter kHostParameters[kHostParameterCount];
inline const HostParameter& HostParameterAt(int i) { return kHostParameters[i]; }
// The row of word p, or -1 for the words no host parameter carries.
int HostParameterOfWord(int p);

// The symbol: the word's code name ("b4Gain"), "dither".
const char* Symbol(int i);
// The LV2 control port of the same parameter: they follow the four audio ports.
constexpr int kFirstLv2ParameterPort = 4;
constexpr int Lv2PortOf(int i) { return kFirstLv2ParameterPort + i; }

// The range and the default as plain values, and the values less one.
double PlainMinimum(int i);
double PlainMaximum(int i);
double PlainDefault(int i);
int32_t StepCount(int i);
// The value of every parameter at the start.
int32_t DefaultValue(int i);

// The plain value of parameter i holding v, and the value nearest to a
// plain value (none for NaN and infinities).
double PlainValue(int i, int32_t v);
std::optional<int32_t> ValueOfPlain(int i, double x);

// The value at a step and back; steps beyond the ends take the end.
int32_t ValueAtStep(int i, int32_t step);
int32_t StepOfValue(int i, int32_t v);

// The value as the editor shows it ("1k0", "6.00", "peak", "on"), and the
// value a person's text names: an exact text, or a number with or without
// its unit ("1000 Hz", "1k", "6 dB"), taken to the nearest value.
std::string ValueAsText(int i, int32_t v);
std::optional<int32_t> ValueOfText(int i, std::string_view text);
// The unit as hosts show it beside the value: "dB", "Hz", "oct", "dB/oct", "".
const char* UnitText(ValueUnit unit);

}  // namespace kv
