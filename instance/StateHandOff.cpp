/*
 * Carries settings from preset text to a running instance by way of an AssignmentRecord. Offer
 * parses the text over the current settings, keeps a copy in record_ and raises waiting_; SetInto
 * plays that copy into the instance word by word and lowers the flag. The flag decides whose
 * record_ is: the main thread may write it while the flag is down, the audio thread reads it while
 * the flag is up.
 */
#include "instance/StateHandOff.h"

#include <cstring>

#include "instance/HostParameters.h"

namespace kv {

bool RecordOf(const Instance& instance, AssignmentRecord& record) {
  char text[kStateBytes];
  const size_t length = instance.SaveText(text);
  PresetStatus status;
  return length > 0 && ParsePresetText({reinterpret_cast<const uint8_t*>(text), length}, record, status);
}

bool RecordOf(std::span<const uint8_t> text, const Instance& over, AssignmentRecord& record, PresetStatus& status) {
  if (!RecordOf(over, record)) {
    status.ok = false;
    std::strcpy(status.message, "the present settings could not be read");
    return false;
  }
  return ParsePresetText(text, record, status);
}

int32_t ParameterValueIn(const AssignmentRecord& record, const Instance& instance, int i) {
  const HostParameter& row = HostParameterAt(i);
  if (row.kind == HostParameterKind::Dither) return instance.ParameterValue(i);
  if (row.word == bypass) return record.bypass;
  if (row.word == hq) return record.hq;
  // Bypass and quality were answered above from their own fields; the other words come from the
  // memory that abSelect makes live.
  return (record.abSelect != 0 ? record.memoryB : record.memoryA)[row.word];
}

bool StateHandOff::Offer(std::span<const uint8_t> text, const Instance& current, AssignmentRecord& record,
                         PresetStatus& status) {
  if (waiting_.load(std::memory_order_acquire)) {
    status.ok = false;
    std::strcpy(status.message, "the state loaded before has not been taken yet");
    return false;
  }
  if (text.size() > kStateBytes) {
    status.ok = false;
    std::strcpy(status.message, "the state is larger than any this plug-in writes");
    return false;
  }
  if (!RecordOf(text, current, record, status)) return false;
  // Copied only once the text has parsed, so a refused one never reaches record_. The release
  // store below makes the whole copy visible to the audio thread's acquire load.
  record_ = record;
  waiting_.store(true, std::memory_order_release);
  return true;
}

void SetRecordInto(const AssignmentRecord& r, Instance& instance) {
  // With abSelect 1, memory B is set word by word as the live one and memory A goes into
  // heldMemory.
  const int32_t* active = r.abSelect != 0 ? r.memoryB : r.memoryA;
  const int32_t* held = r.abSelect != 0 ? r.memoryA : r.memoryB;
  PortlessWords portless;
  portless.abSelect = r.abSelect;
  portless.graphRange = active[graphRange];
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) portless.heldMemory[p] = held[p];
  instance.TakePortlessWords(portless);
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) instance.SetWord(p, active[p]);
  instance.SetWord(bypass, r.bypass);
  instance.SetWord(hq, r.hq);
}

bool StateHandOff::SetInto(Instance& instance) {
  if (!waiting_.load(std::memory_order_acquire)) return false;
  SetRecordInto(record_, instance);
  // Lowered only after the last read of record_, because from here on Offer may overwrite it.
  waiting_.store(false, std::memory_order_release);
  return true;
}

}  // namespace kv
