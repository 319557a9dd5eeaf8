#include "lv2/PluginInstance.h"

#include <emmintrin.h>

#include <cmath>
#include <limits>

#include "lv2/PortMapping.h"

namespace kv {
namespace {

// What an unconnected control input reads: no value, never taken.
const float kUnconnected = std::numeric_limits<float>::quiet_NaN();

}  // namespace

PluginInstance::PluginInstance(uint32_t sampleRate) : instance_(sampleRate) {
  for (int k = 0; k < kPortCount; ++k) {
    const PortInfo& port = PortAt(k);
    inputOfPort_[k] = -1;
    switch (port.role) {
      case PortRole::Word:
      case PortRole::Enabled:
      case PortRole::Dither:
        inputOfPort_[k] = inputCount_;
        inputs_[inputCount_++] = {&kUnconnected, port.role, port.word};
        break;
      case PortRole::Meter: meterPort_[port.channel] = k; break;
      case PortRole::Latency: latencyPort_ = k; break;
      default: break;
    }
  }
  for (int i = inputCount_; i < kInputSlots; ++i) inputs_[i] = {&kUnconnected, PortRole::Word, -1};
  for (float& seen : lastSeen_) seen = kUnconnected;
}

void PluginInstance::TakeControlConnections() {
  for (int k = kAudioPortCount; k < kPortCount; ++k)
    if (inputOfPort_[k] >= 0)
      inputs_[inputOfPort_[k]].control = connection_[k] != nullptr ? static_cast<const float*>(connection_[k]) : &kUnconnected;
  inputsInLine_ = inputCount_ == kControlInputCount;
  for (int i = 1; i < inputCount_; ++i) inputsInLine_ = inputsInLine_ && inputs_[i].control == inputs_[0].control + i;
  controlsMoved_ = false;
}

void PluginInstance::Run(uint32_t frames) {
  if (controlsMoved_) TakeControlConnections();
  if (AnyPortChanged()) ReadPorts();
  instance_.Process(static_cast<const float*>(connection_[0]), static_cast<const float*>(connection_[1]),
                    static_cast<float*>(connection_[2]), static_cast<float*>(connection_[3]), frames);
  WriteOutputs();
}

void PluginInstance::WriteOutputs() {
  const MeterReading meters = instance_.Meters();
  if (meters.stamp != meterStamp_) {
    meterStamp_ = meters.stamp;
    for (int c = 0; c < 2; ++c)
      if (meterPort_[c] >= 0 && connection_[meterPort_[c]] != nullptr)
        *static_cast<float*>(connection_[meterPort_[c]]) = meters.levelDb[c];
  }
  if (latencyPort_ >= 0 && connection_[latencyPort_] != nullptr)
    *static_cast<float*>(connection_[latencyPort_]) = static_cast<float>(instance_.LatencyFrames());
}

// The bits of every control input that differ from the last seen, or-ed
// together four inputs at a time.
inline __m128i PluginInstance::InLineDifference() const {
  static_assert(kControlInputCount >= 4);
  const float* line = inputs_[0].control;
  __m128i differs = _mm_setzero_si128();
  int group = 0;
#pragma GCC unroll 16
  for (; group + 4 <= kControlInputCount; group += 4)
    differs = _mm_or_si128(differs, _mm_xor_si128(_mm_castps_si128(_mm_loadu_ps(line + group)),
                                                  _mm_load_si128(reinterpret_cast<const __m128i*>(lastSeen_ + group))));
  // The last inputs with some before them again: nothing past the line is read.
  if (group < kControlInputCount) {
    constexpr int last = kControlInputCount - 4;
    differs = _mm_or_si128(differs, _mm_xor_si128(_mm_castps_si128(_mm_loadu_ps(line + last)),
                                                  _mm_castps_si128(_mm_loadu_ps(lastSeen_ + last))));
  }
  return differs;
}

__m128i PluginInstance::ScatteredDifference() const {
  __m128i differs = _mm_setzero_si128();
  for (int group = 0; group < inputCount_; group += 4) {
    const InputPort* ports = inputs_ + group;
    const __m128i now = _mm_castps_si128(_mm_setr_ps(*ports[0].control, *ports[1].control, *ports[2].control,
                                                     *ports[3].control));
    differs = _mm_or_si128(differs, _mm_xor_si128(now, _mm_load_si128(reinterpret_cast<const __m128i*>(lastSeen_ + group))));
  }
  return differs;
}

bool PluginInstance::AnyPortChanged() const {
  // Unchanged bits are an unchanged value (or NaN again): one pass finds
  // whether any input changed, and most calls end there.
  const __m128i differs = inputsInLine_ ? InLineDifference() : ScatteredDifference();
  return _mm_movemask_epi8(_mm_cmpeq_epi32(differs, _mm_setzero_si128())) != 0xFFFF;
}

void PluginInstance::ReadPorts() {
  for (int i = 0; i < inputCount_; ++i) {
    const float x = *inputs_[i].control;
    if (!std::isfinite(x)) continue;
    // The same value in other bits (-0 for 0) is taken as seen, so that
    // the next scan ends in its first pass again.
    const bool same = x == lastSeen_[i];
    lastSeen_[i] = x;
    if (same) continue;
    if (inputs_[i].role == PortRole::Dither) {
      instance_.SetDither(x > 0.0f);
    } else if (const auto v = WordOfPortValue(inputs_[i].word, x)) {
      instance_.SetWord(inputs_[i].word, *v);
    }
  }
}

bool PluginInstance::RestoreText(std::span<const uint8_t> text, PresetStatus& status) {
  if (!instance_.RestoreText(text, status)) return false;
  // The ports' present values count as seen: the restored settings stand
  // until a port changes.
  if (controlsMoved_) TakeControlConnections();
  for (int i = 0; i < inputCount_; ++i) {
    const InputPort& port = inputs_[i];
    if (port.role != PortRole::Dither && std::isfinite(*port.control)) lastSeen_[i] = *port.control;
  }
  return true;
}

}  // namespace kv
