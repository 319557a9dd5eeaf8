/*
 * Each word lives twice: as an integer in words_, which Word reads, and, where it has a port, as a
 * float in ports_, which the plug-in is connected to. SetPort writes both, and construction,
 * setting and restoring all go through it. The word ports are connected once, in the constructor;
 * the audio buffers at every Process.
 */
#include "formats/FormatInstance.h"

#include "lv2/PortMapping.h"
#include "params/ParamTable.h"

namespace kv {

FormatInstance::FormatInstance(uint32_t sampleRate) : rate_(sampleRate), plugin_(sampleRate) {
  for (int p = 0; p < kParamCount; ++p) SetPort(p, Info(p).defaultValue);
  // Requantisation stays off: the host's float output is not truncated.
  ports_[PortWithRole(PortRole::Dither)] = 0.0f;
  for (int k = kAudioPortCount; k < kEditorInPort; ++k) plugin_.ConnectPort(k, &ports_[k]);
}

void FormatInstance::SetPort(int p, int32_t v) {
  v = ClampToRange(p, v);
  words_[p].store(v, std::memory_order_relaxed);
  // Words without a port get a negative number here and change in words_ alone.
  if (const int port = PortOfWord(p); port >= 0) ports_[port] = static_cast<float>(PortValueOfWord(p, v));
}

void FormatInstance::SetWord(int p, int32_t v) {
  if (p >= 0 && p < kParamCount) SetPort(p, v);
}

void FormatInstance::Process(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                             uint32_t frames) {
  plugin_.ConnectPort(0, const_cast<float*>(inLeft));
  plugin_.ConnectPort(1, const_cast<float*>(inRight));
  plugin_.ConnectPort(2, outLeft);
  plugin_.ConnectPort(3, outRight);
  plugin_.Run(frames);
}

size_t FormatInstance::SaveText(std::span<char> out) const {
  const PortlessWords portless = plugin_.PortlessWordsNow();
  AssignmentRecord r;
  r.bypass = Word(bypass);
  r.hq = Word(hq);
  r.abSelect = portless.abSelect;
  // The words set belong to the selected memory: with abSelect 1 they go to memoryB, and the
  // plug-in's held memory to memoryA.
  int32_t* active = r.abSelect != 0 ? r.memoryB : r.memoryA;
  int32_t* held = r.abSelect != 0 ? r.memoryA : r.memoryB;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) {
    // The graph range has no port, so the plug-in's own value is saved.
    active[p] = p == graphRange ? portless.graphRange : Word(p);
    held[p] = portless.heldMemory[p];
  }
  return FormatPresetText(r, out);
}

bool FormatInstance::RestoreText(std::span<const uint8_t> text, PresetStatus& status) {
  if (!plugin_.RestoreText(text, status)) return false;
  // The ports take the restored words, so the next change of any is heard.
  for (int p = 0; p < kParamCount; ++p) SetPort(p, plugin_.Word(p));
  return true;
}

}  // namespace kv
