/*
 * Moves an instance's settings to a new one through its preset text, then copies dither by itself.
 */
#include "instance/RateChange.h"

#include <new>

#include "instance/HostParameters.h"
#include "instance/StateHandOff.h"

namespace kv {

std::unique_ptr<Instance> InstanceAtRate(const Instance& from, uint32_t sampleRate) {
  std::unique_ptr<Instance> fresh(new (std::nothrow) Instance(sampleRate));
  if (fresh == nullptr) return nullptr;
  char text[kStateBytes];
  const size_t length = from.SaveText(text);
  PresetStatus status;
  // A text that was not written or is refused gives null too, so no caller gets an instance with
  // default settings; the new one is freed on return.
  if (length == 0 || !fresh->RestoreText({reinterpret_cast<const uint8_t*>(text), length}, status)) return nullptr;
  // Its own words: nothing for a host to hear of.
  fresh->TakeChangedWords();
  for (int i = 0; i < kHostParameterCount; ++i)
    if (HostParameterAt(i).kind == HostParameterKind::Dither) fresh->SetParameter(i, from.ParameterValue(i));
  return fresh;
}

}  // namespace kv
