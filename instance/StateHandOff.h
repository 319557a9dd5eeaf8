// A saved state loaded while the audio thread may be processing: the main
// thread reads the text and leaves the settings it gives here, and the
// audio thread sets them at the start of its next process call as the host
// would set words (a quality change fades), so that no restore runs beside
// the processing and the audio thread parses nothing. One state at a time;
// the audio thread never waits.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "instance/Instance.h"
#include "settings/PresetText.h"

namespace kv {

// Larger than any state the instance writes; a longer one is not its own.
constexpr size_t kStateBytes = 16384;

class StateHandOff {
 public:
  // Main thread: takes a text for the audio thread; `record` gets the
  // settings it gives over `current`, the instance's. False, with `status`
  // saying why, for a text that is refused or while the last one waits.
  bool Offer(std::span<const uint8_t> text, const Instance& current, AssignmentRecord& record, PresetStatus& status);
  // Audio thread: sets the settings offered, if any; true when it did.
  bool SetInto(Instance& instance);

 private:
  AssignmentRecord record_;
  std::atomic<bool> waiting_{false};
};

// The settings of the instance's state, or of a text over them.
bool RecordOf(const Instance& instance, AssignmentRecord& record);
bool RecordOf(std::span<const uint8_t> text, const Instance& over, AssignmentRecord& record, PresetStatus& status);
// Audio thread: sets a record's settings as the host would set words.
void SetRecordInto(const AssignmentRecord& record, Instance& instance);
// Host parameter i's value in a record; dither, which no state holds, as the instance has it.
int32_t ParameterValueIn(const AssignmentRecord& record, const Instance& instance, int i);

}  // namespace kv
