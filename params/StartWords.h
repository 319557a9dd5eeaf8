// The words a newly created assignment starts with: every word at its
// table default, except hq, which starts on at 50 kHz and below, where the
// steep high-pass and low-pass slopes need the doubled rate.
#pragma once

#include <cstdint>

#include "params/ParamTable.h"

namespace kv {

// Hosts mostly run at 44.1 or 48 kHz: where a description cannot depend on
// the rate (plug-in port defaults, bundled presets), words start as there.
constexpr uint32_t kUsualSampleRate = 48000;

constexpr int32_t HighQualityAtStart(uint32_t sampleRate) { return sampleRate <= 50000 ? 1 : 0; }

inline int32_t StartWord(int p, uint32_t sampleRate) {
  return p == hq ? HighQualityAtStart(sampleRate) : Info(p).defaultValue;
}

}  // namespace kv
