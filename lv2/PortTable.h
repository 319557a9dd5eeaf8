// The plug-in's ports, in index order: stereo audio in and out, one control
// input per parameter word a user sets (grouped by band), the dither switch,
// the latency and meter outputs, then the editors' message ports.
//
// The plug-in and the generator of its description both read this table, so
// the ports a host sees are the ports the code serves. The control inputs
// are the host parameters (instance/HostParameters.h) in their order. A word's port has the
// word's code name as its symbol; bypass is the host's `enabled` switch, on
// when the word is 0. The editor's graph range, the A/B selection and the
// memory not in use have no port: they travel in the saved state and, to and
// from the editors, as messages on the two atom ports, which come last so that
// the control ports keep the indices saved projects know them by.
#pragma once

#include <cstdint>

#include "instance/InstanceLimits.h"

namespace kv {

enum class PortRole {
  AudioIn,
  AudioOut,
  Word,     // a parameter word, valued as the physical number its text names
  Enabled,  // bypass, inverted
  Dither,   // requantisation to 24 bits with dither, off by default
  Latency,  // frames of delay at the host rate
  Meter,    // peak level in dBFS
  EditorIn,   // atom messages from the editors
  EditorOut,  // atom messages to the editors
};

struct PortInfo {
  const char* symbol;
  const char* name;
  PortRole role;
  int word = -1;     // parameter number for Word and Enabled
  int group = 0;     // band 1..7, or 0
  int channel = -1;  // 0 left, 1 right for audio and meters
};

constexpr int kPortCount = 44;
// Where the table puts them: the four audio ports first (in L, in R, out L,
// out R), the two editor ports last, in the order of the roles above.
constexpr int kAudioPortCount = 4;
constexpr int kEditorInPort = kPortCount - 2, kEditorOutPort = kPortCount - 1;
// The control inputs: the words' ports, `enabled` and `dither`.
constexpr int kControlInputCount = 35;
// Bytes each atom port's buffer holds at least: a few messages a cycle.
constexpr int kEditorBufferBytes = 4096;
const PortInfo& PortAt(int index);
// The port of parameter word p, or -1 for words without one.
int PortOfWord(int p);
// The first port of the role, or -1.
int PortWithRole(PortRole role);

}  // namespace kv
