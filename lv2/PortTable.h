// The plug-in's ports, in index order: stereo audio in and out, one control
// input per parameter word a user sets (grouped by band), the dither switch,
// and the latency and meter outputs.
//
// The plug-in and the generator of its description both read this table, so
// the ports a host sees are the ports the code serves. A word's port has the
// word's code name as its symbol; bypass is the host's `enabled` switch, on
// when the word is 0. The editor's graph range and the A/B selection have no
// port: they travel in the saved state only.
#pragma once

#include <cstdint>

namespace kv {

enum class PortRole {
  AudioIn,
  AudioOut,
  Word,     // a parameter word, valued as the physical number its text names
  Enabled,  // bypass, inverted
  Dither,   // requantisation to 24 bits with dither, off by default
  Latency,  // frames of delay at the host rate
  Meter,    // peak level in dBFS
};

struct PortInfo {
  const char* symbol;
  const char* name;
  PortRole role;
  int word = -1;     // parameter number for Word and Enabled
  int group = 0;     // band 1..7, or 0
  int channel = -1;  // 0 left, 1 right for audio and meters
};

constexpr int kPortCount = 42;
// High quality delays the sound by 66.5 frames: the decimator is linear-phase,
// 267 taps at twice the rate, so 133 doubled-rate samples. Hosts shift tracks
// by whole frames, so no report takes the half frame out; only another phase
// of the decimator could, and that would change the sound. The report is 67,
// the frames the module drops at a start: compensated, the plug-in lines up
// with the module sample for sample (half a frame early, as the module is),
// and bypass delays the dry signal by exactly the reported frames.
constexpr uint32_t kHqLatencyFrames = 67;
constexpr float kMeterFloorDb = -90.0f;
constexpr float kMeterCeilingDb = 24.0f;

const PortInfo& PortAt(int index);
// The port of parameter word p, or -1 for words without one.
int PortOfWord(int p);

}  // namespace kv
