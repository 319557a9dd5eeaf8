#include "instance/DirectInstanceLink.h"

#include "instance/HostParameters.h"
#include "params/ParamTable.h"

namespace kv {

namespace {

bool HasParameter(int p) { return p >= 0 && p < kParamCount && HostParameterOfWord(p) >= 0; }

}  // namespace

int32_t DirectInstanceLink::Word(int p) const {
  if (!HasParameter(p)) return 0;
  // The count first: a write the instance took since shows in the instance.
  if (written_[p].load(std::memory_order_acquire) != taken_[p].load(std::memory_order_acquire))
    return wanted_[p].load(std::memory_order_relaxed);
  return instance_.ParameterValue(HostParameterOfWord(p));
}

void DirectInstanceLink::SetWord(int p, int32_t v) {
  if (!HasParameter(p)) return;
  const int32_t inRange = ClampToRange(p, v);
  wanted_[p].store(inRange, std::memory_order_relaxed);
  written_[p].fetch_add(1, std::memory_order_release);
  if (reports_ != nullptr) reports_->ParameterEdited(HostParameterOfWord(p), inRange);
}

void DirectInstanceLink::BeginGesture(int p) {
  if (HasParameter(p) && reports_ != nullptr) reports_->GestureBegan(HostParameterOfWord(p));
}

void DirectInstanceLink::EndGesture(int p) {
  if (HasParameter(p) && reports_ != nullptr) reports_->GestureEnded(HostParameterOfWord(p));
}

PortlessWords DirectInstanceLink::WantedPortless() const {
  PortlessWords w;
  w.abSelect = wantedPortless_[0].load(std::memory_order_acquire);
  w.graphRange = wantedPortless_[1].load(std::memory_order_acquire);
  for (int p = 0; p <= kLastMemoryWord; ++p) w.heldMemory[p] = wantedPortless_[2 + p].load(std::memory_order_acquire);
  return w;
}

PortlessWords DirectInstanceLink::PortlessWordsNow() const {
  if (portlessWritten_.load(std::memory_order_acquire) == portlessTaken_.load(std::memory_order_acquire))
    return instance_.PortlessWordsNow();
  // The editor's own, not taken yet: only the editor's thread writes them.
  return WantedPortless();
}

void DirectInstanceLink::SetPortlessWords(const PortlessWords& words) {
  if (!InRange(words)) return;
  // Odd while the words change, so that a copy taken meanwhile is refused.
  portlessWritten_.fetch_add(1, std::memory_order_acq_rel);
  wantedPortless_[0].store(words.abSelect, std::memory_order_release);
  wantedPortless_[1].store(words.graphRange, std::memory_order_release);
  for (int p = 0; p <= kLastMemoryWord; ++p)
    wantedPortless_[2 + p].store(words.heldMemory[p], std::memory_order_release);
  portlessWritten_.fetch_add(1, std::memory_order_release);
}

void DirectInstanceLink::TakeEdits() {
  for (int p = 0; p < kParamCount; ++p) {
    const uint32_t count = written_[p].load(std::memory_order_acquire);
    if (count == taken_[p].load(std::memory_order_relaxed)) continue;
    instance_.SetWord(p, wanted_[p].load(std::memory_order_relaxed));
    taken_[p].store(count, std::memory_order_release);
  }
  const uint32_t count = portlessWritten_.load(std::memory_order_acquire);
  if (count == portlessTaken_.load(std::memory_order_relaxed) || (count & 1) != 0) return;
  // Each word read after a write of the editor's makes the count it raised
  // first visible here (release stores, acquire loads).
  const PortlessWords w = WantedPortless();
  if (portlessWritten_.load(std::memory_order_relaxed) != count) return;  // changed while copied: the next call
  instance_.TakePortlessWords(w);
  portlessTaken_.store(count, std::memory_order_release);
}

}  // namespace kv
