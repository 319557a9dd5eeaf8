// The plug-in instance the VST3 and CLAP adapters drive: words set by
// number, float channels processed, the state as preset text, the latency.
// It runs the LV2 plug-in's instance through its port table (the ports are
// this object's own array), so every format processes, fades, switches
// quality and saves exactly as the LV2 plug-in does.
//
// The words set are the state at once, before a Process takes them.
//
// Threads: SetWord, Activate and Process on the audio thread (or on the
// main thread while the host does not process); Word, LatencyFrames and
// SaveText on any thread; RestoreText never concurrently with Process.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "lv2/PluginInstance.h"
#include "lv2/PortTable.h"
#include "params/ParamBlock.h"
#include "settings/PresetText.h"

namespace kv {

class FormatInstance {
 public:
  static bool RateSupported(double sampleRate) { return PluginInstance::RateSupported(sampleRate); }

  explicit FormatInstance(uint32_t sampleRate);
  uint32_t Rate() const { return rate_; }
  FormatInstance(const FormatInstance&) = delete;
  FormatInstance& operator=(const FormatInstance&) = delete;

  // Takes effect at the next Process; out-of-range values take the range's end.
  void SetWord(int p, int32_t v);
  // The word as last set or restored (hq: the quality asked for, which the
  // sound follows after its 20 ms fade).
  int32_t Word(int p) const { return words_[p].load(std::memory_order_relaxed); }
  void Activate() { plugin_.Activate(); }
  void Process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, uint32_t frames);

  // Frames of delay with the quality asked for.
  uint32_t LatencyFrames() const { return Word(hq) == 1 ? kHqLatencyFrames : 0; }

  // Both A/B memories, the A/B selection and the graph range as preset
  // text; returns its length, 0 when `out` is too small.
  size_t SaveText(std::span<char> out) const;
  // A refused text changes nothing and `status` says why.
  bool RestoreText(std::span<const uint8_t> text, PresetStatus& status);

 private:
  void SetPort(int p, int32_t v);

  const uint32_t rate_;
  PluginInstance plugin_;
  float ports_[kPortCount] = {};
  std::atomic<int32_t> words_[kParamCount] = {};
};

}  // namespace kv
