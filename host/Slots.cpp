// Taking, testing, re-creating and resetting assignment slots.
#include "host/Module.h"
#include "params/ParamTable.h"
#include "params/StartWords.h"

namespace kv {

namespace {
constexpr char kWarningCaption[] = "WARNING!";
}

int Module::TakeSlot() {
  int s = 0;
  while (s < kSlotCount && slots[s].activeFlag != 0) ++s;
  if (assignmentCount >= kSlotCount || s == kSlotCount) {
    platform.ShowWarningBox(kWarningCaption, "This Effect Has Reached Its Maximum Assignments!");
    info->newSlot = -1;
    return -1;
  }
  Assignment& a = slots[s];
  a.hostTag = info->cmdSlot;
  a.hostChannel = info->cmdChannel;
  SendToHost(codeSampleRateRequest, 1);
  TakeSampleRate(info->sampleRate);
  Apply(s, -1);
  info->newSlot = s;
  a.activeFlag = 1;
  const int32_t highQuality = HighQualityAtStart(SampleRate());
  a.stored.Set(hq, highQuality);
  a.live.Set(hq, highQuality);
  ++assignmentCount;
  a.memoryA.CopyMemoryWordsFrom(a.stored);
  a.memoryB.CopyMemoryWordsFrom(a.stored);
  // An open editor shows the new assignment from its next message on.
  if (EditorExists()) platform.SetWindowWord(editor.window, 0, s);
  return s;
}

void Module::RecreateSlot(int s) {
  platform.ShowWarningBox(kWarningCaption,
                          "Corrupted Data Settings For This PlugIn\nPlease Reset Parameters!");
  Assignment& a = slots[s];
  a.hostChannel = info->cmdChannel;
  a.hostTag = info->cmdTag;
  Apply(s, -1);
  ++assignmentCount;
  a.activeFlag = 1;
}

void Module::ResetSlots(int slot) {
  int first = slot, last = slot;
  if (slot == -1) {
    assignmentCount = 0;
    first = 0;
    last = kSlotCount - 1;
  } else if (slots[slot].activeFlag != 0 && assignmentCount > 0) {
    // Counted only when the slot was in use, so the count always equals the
    // number of assignments and a project save never silently skips them.
    --assignmentCount;
  }
  for (int s = first; s <= last; ++s) {
    Assignment& a = slots[s];
    for (int i = 0; i < 9; ++i) a.rememberedMode[i] = a.allBandsMemory[i] = 0;
    a.hostTag = 4;
    a.hostChannel = -1;
    a.activeFlag = 0;
    for (int w = 0; w < kParamCount; ++w) {
      a.stored.Set(w, Info(w).defaultValue);
      a.live.Set(w, Info(w).defaultValue);
    }
  }
}

bool Module::CheckSlot(int32_t slot, int32_t channel) const {
  return IsSlot(slot) && slots[slot].activeFlag == 1 && slots[slot].hostChannel == channel;
}

}  // namespace kv
