// FxMainHandler: the host's door for everything but buffers and positions.
#include <cmath>

#include "dsp/BufferProcessor.h"
#include "host/Module.h"
#include "params/ParamTable.h"

namespace kv {

namespace {

// The order in which the editor refresh and the difference application walk
// the words: switches and values, monitor, channel modes, types, A/B.
constexpr int kWordOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                              18, 19, 20, 33, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 35};

bool IsParam(int32_t p) { return p >= 0 && p < kParamCount; }

}  // namespace

// What cmdSlot holds depends on the command: usually a slot, but the new rate or setting for the
// two change commands and a channel for commandChannelSelected. A handled command returns 0 even
// when its slot is refused; a number not listed comes back unchanged.
int32_t Module::FxMainHandler(int32_t command) {
  const int32_t slot = info->cmdSlot;
  switch (command) {
    case commandShutdown: Shutdown(); break;
    case commandStart:
      if (IsSlot(slot)) StartAssignment(slot);
      break;
    case commandStop: StopAssignment(slot); break;
    case commandOpenEditor:
      if (!IsSlot(slot)) break;
      if (slots[slot].activeFlag == 0) RecreateSlot(slot);
      ShowEditor(slot, static_cast<uint32_t>(info->cmdIndex));
      break;
    case commandCloseEditor: CloseEditor(); break;
    case commandCreate: TakeSlot(); break;
    case commandRemove:
      if (!IsSlot(slot)) break;
      ResetSlots(slot);
      trackLink = 1;
      if (EditorExists()) CloseEditor();
      break;
    case commandRestoreSettings: RestoreSettings(); break;
    case commandWriteSettings: WriteSettings(); break;
    case commandApplyAll:
      if (IsSlot(slot)) Apply(slot, -1);
      break;
    case commandSampleRateChanged:
    case commandAuxSettingChanged: {
      uint32_t held = command == commandSampleRateChanged ? SampleRate() : auxSetting;
      uint32_t wanted = static_cast<uint32_t>(slot);
      if (wanted == held) break;
      if (command == commandSampleRateChanged) {
        // An unusable rate is dropped without an error, so only reading the rate back shows
        // whether it was taken. With 44100 held, 96000 is stored and every active slot is applied
        // again, while 0 leaves 44100 and ends here.
        TakeSampleRate(wanted);
        if (SampleRate() == held) break;  // a rate no host runs is not taken
      } else {
        auxSetting = wanted;
      }
      for (int s = 0; s < kSlotCount; ++s)
        if (slots[s].activeFlag != 0) Apply(s, -1);
      break;
    }
    case commandChannelSelected: SelectChannel(slot); break;
    case commandReloadLive:
    case commandSetWord:
    case commandRefreshEditor:
    case commandApplyChanges:
    case commandSetAndApplyWord:
    case commandRedrawWord: RunAutomation(command); break;
    default: return command;  // 4, 5, 16, 17, 18 and unknown numbers: nothing
  }
  return 0;
}

void Module::StartAssignment(int s) {
  Assignment& a = slots[s];
  transportState.store(info->runState, std::memory_order_relaxed);
  Apply(s, -1);
  const double rate = static_cast<double>(SampleRate());
  const bool highQuality = a.live.Get(hq) == 1;
  // Raised to the power of 0.02 * rate, the coefficient gives exp(-4.6051702), about 0.01: a decay
  // to one hundredth in 20 ms when applied once per sample. At 44100 that is 882 steps of about
  // 0.9948.
  trimCoefficient.store(std::exp(-4.6051702 / (0.02 * rate)), std::memory_order_relaxed);
  const uint32_t fade = static_cast<uint32_t>(0.02 * rate);
  // At 44100 the fade is 882, or 1764 in high quality.
  fadeLength.store(highQuality ? 2 * fade : fade, std::memory_order_relaxed);
  int32_t modes[8] = {};
  for (int band = 1; band <= 7; ++band) modes[band] = LiveWord(a.live, ModeParam(band));
  // The host may be processing the assignment: its audio thread resets the
  // processing and the meters at its next buffer.
  RequestStart(a.process, modes, a.derived.trimTarget.load(std::memory_order_relaxed), highQuality ? 536 : 0);
}

// The slot arrives unchecked: any number stops the transport, and only the redraw needs a slot in
// use. DrawMeters draws only while the state is 1, so clearing it comes before the meter area is
// restored.
void Module::StopAssignment(int s) {
  currentSlot.store(s, std::memory_order_relaxed);
  transportState.store(0, std::memory_order_relaxed);
  if (IsSlot(s) && slots[s].activeFlag != 0 && EditorExists()) RefreshMeterArea(s);
}

void Module::SelectChannel(int32_t channel) {
  if (trackLink != 1) return;
  for (int s = 0; s < kSlotCount; ++s) {
    // Only the first active slot on the channel is shown, the lowest number when several share it.
    if (slots[s].activeFlag == 1 && slots[s].hostChannel == channel) {
      if (EditorExists()) ShowEditor(s, 0);  // the open window switches to s
      return;
    }
  }
}

void Module::RunAutomation(int32_t command) {
  const int32_t slot = info->cmdSlot, channel = info->cmdChannel;
  const int32_t index = info->cmdIndex, value = info->cmdValue;

  if (command == commandReloadLive || command == commandRefreshEditor) {
    if (assignmentCount == 0) return;
    int first = 0, last = kSlotCount - 1;
    if (slot != -1) {
      if (!IsSlot(slot) || slots[slot].hostChannel != channel) return;
      first = last = slot;
    }
    for (int s = first; s <= last; ++s) {
      Assignment& a = slots[s];
      if (a.activeFlag == 0) continue;
      if (command == commandReloadLive) {
        // The old live words must be kept before the stored ones replace them, since the later
        // commands find changes by comparing the two blocks. A word live at 3 and stored at 5
        // becomes previous 3, live 5, and counts as changed.
        a.previous.CopyFrom(a.live);
        a.live.CopyFrom(a.stored);
        continue;
      }
      if (!EditorShows(s)) continue;
      for (int w : kWordOrder) {
        const int32_t v = a.live.Get(w);
        if (v == a.previous.Get(w)) continue;
        editorInstance.DrawWord(s, w, v);
        if (w != bypass && w != monitor && w != abSelect) Apply(s, w);
        editorInstance.RedrawResponseOfWord(s, w);
        if (w == abSelect) editorInstance.LoadABMemory(s, v);
      }
    }
    return;
  }

  if (!CheckSlot(slot, channel)) return;
  Assignment& a = slots[slot];
  switch (command) {
    case commandSetWord:
      if (IsParam(index)) a.live.Set(index, value);
      break;
    case commandSetAndApplyWord:
      // The A/B word is set without being applied; graphRange and hq fail both tests and stay as
      // they are.
      if (index == abSelect) {
        a.live.Set(index, value);
      } else if (IsParam(index) && index != graphRange && index != hq) {
        a.live.Set(index, value);
        Apply(slot, index);
      }
      break;
    case commandApplyChanges:
      for (int w : kWordOrder) {
        if (a.live.Get(w) == a.previous.Get(w)) continue;
        // Unlike the editor refresh, this applies bypass and monitor too, and does so whether or
        // not the editor shows the slot.
        if (w != abSelect) Apply(slot, w);
        if (EditorShows(slot)) {
          editorInstance.DrawWord(slot, w, a.live.Get(w));
          editorInstance.RedrawResponseOfWord(slot, w);
        }
      }
      break;
    case commandRedrawWord:
      if (!EditorShows(slot) || !IsParam(index) || index == graphRange || index == hq) break;
      // The value drawn is the one in the record; the live block is not changed here.
      editorInstance.DrawWord(slot, index, value);
      editorInstance.RedrawResponseOfWord(slot, index);
      if (index == abSelect) editorInstance.LoadABMemory(slot, value);
      break;
    default: break;
  }
}

}  // namespace kv
