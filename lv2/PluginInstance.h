// The LV2 side of one plug-in instance (instance/Instance): its ports.
//
// Port values are read at the start of every run, from ports sorted by role
// once, and handed to the instance as words; after the run the meters and
// the latency go to their output ports. Restored settings stand until a port
// changes after them (a host that restores the ports too gives them the same
// values).
//
// Threads: run(), every port change and TakePortlessWords on the audio thread;
// SaveText may run concurrently with them (it reads whole atomic words);
// RestoreText never runs concurrently with run().
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "instance/Instance.h"
#include "lv2/PortTable.h"
#include "lv2/PortlessWords.h"
#include "settings/PresetText.h"

namespace kv {

class PluginInstance {
 public:
  explicit PluginInstance(uint32_t sampleRate);

  // Only stores the connection, as hosts reconnect the audio ports before
  // every run; the next run takes the other ports' connections from the table.
  void ConnectPort(uint32_t index, void* data) {
    if (index >= static_cast<uint32_t>(kPortCount)) return;
    connection_[index] = data;
    if (index >= static_cast<uint32_t>(kAudioPortCount)) controlsMoved_ = true;
  }
  void Activate() { instance_.Activate(); }
  void Run(uint32_t frames);

  // The state as preset text; returns its length, 0 when `out` is too small.
  size_t SaveText(std::span<char> out) const { return instance_.SaveText(out); }
  // Takes the text's settings; a refused text changes nothing and `status`
  // says why.
  bool RestoreText(std::span<const uint8_t> text, PresetStatus& status);

  // The words the editors keep without a port, as the saved state holds
  // them; TakePortlessWords takes an editor's (in range), on the audio thread.
  PortlessWords PortlessWordsNow() const { return instance_.PortlessWordsNow(); }
  void TakePortlessWords(const PortlessWords& words) { instance_.TakePortlessWords(words); }

  // The dither generator, so tests can make its sequence repeatable.
  Dither& NoiseSource() { return instance_.NoiseSource(); }
  int32_t Word(int p) const { return instance_.Word(p); }

 private:
  void TakeControlConnections();
  bool AnyPortChanged() const;
  void ReadPorts();  // takes the values that changed
  __m128i InLineDifference() const;
  __m128i ScatteredDifference() const;
  void WriteOutputs();

  Instance instance_;
  void* connection_[kPortCount] = {};
  bool controlsMoved_ = true;  // a port other than audio connected since the last run
  // The control inputs with their connections and the values last taken
  // from them (NaN: none yet), and the outputs' ports. The values lie side
  // by side, so that a scan compares four at a time; the slots past the last
  // input read NaN and have seen it. Hosts mostly keep the control values
  // in one array in port order: then the scan loads them four at a time too.
  struct InputPort {
    const float* control;  // never null: an unconnected port reads NaN
    PortRole role;
    int word;
  };
  static constexpr int kInputSlots = (kPortCount + 3) / 4 * 4;
  InputPort inputs_[kInputSlots];
  alignas(16) float lastSeen_[kInputSlots];
  int inputCount_ = 0;
  bool inputsInLine_ = false;  // inputs_[i].control is inputs_[0].control + i
  int inputOfPort_[kPortCount];  // index into inputs_, or -1
  int meterPort_[2] = {-1, -1};
  int latencyPort_ = -1;
  uint32_t meterStamp_ = 0;  // the meter reading last written
};

}  // namespace kv
