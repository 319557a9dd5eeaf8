// The whole plug-in: one object owns every table of all 64 assignments and
// the process-wide state. The exported entry points forward to one static
// instance; tests construct their own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/Dither.h"
#include "host/Assignment.h"
#include "host/FxPlugInInfo.h"
#include "params/ApplyParameter.h"
#include "platform/platform.h"

namespace kv {

struct EditorPlacement {
  int32_t left = 0, top = 0, width = 0, height = 0;
};

class Module final : public ApplyEnvironment {
 public:
  explicit Module(platform::Platform& platform);

  // The four entry points.
  char* FxInit(FxPlugInInfo* info);
  int32_t FxMainHandler(int32_t command);
  void FxProcessBuffer(int32_t slot, int32_t* buffer);
  void FxChangePosition();

  // Slots.
  int TakeSlot();                  // command 8
  void ResetSlots(int slot);       // one slot, or -1 for all
  bool CheckSlot(int32_t slot, int32_t channel) const;
  void Apply(int slot, int p) { ApplyParameter(*this, slot, slots[slot].Params(), p); }
  // An editor change: into the stored block, or to the host as code 100.
  void ReportChange(int p, int32_t value);

  // ApplyEnvironment.
  uint32_t SampleRate() const override { return sampleRate.load(std::memory_order_relaxed); }
  int32_t TransportState() const override { return transportState.load(std::memory_order_relaxed); }
  void LockDrawing() override {}
  void UnlockDrawing() override {}
  void NotifyParameterApplied() override { SendToHost(codeParameterApplied, 0); }
  void RefreshMeterArea(int) override {}
  void ComputeResponse(int, int) override {}

  void SendToHost(uint32_t code, std::intptr_t value);

  // The editor, as far as the host commands see it.
  bool EditorExists() const { return editorWindow != 0; }
  bool EditorShows(int slot) const { return EditorExists() && editorSlot == slot; }
  void ShowEditor(int slot, uint32_t anchorWindow);
  void CloseEditor();
  // The drawing of word w with value v in the editor, and the response redraw
  // that follows it.
  void DrawWord(int slot, int w, int32_t v);
  void RedrawResponseOfWord(int slot, int w);
  // Loads memory B (v non-zero) or A into the live and stored blocks.
  void LoadABMemory(int slot, int32_t v);
  // The dither generator, so tests can make its sequence repeatable.
  Dither& NoiseSource() { return dither; }

  // --- State ---------------------------------------------------------------
  platform::Platform& platform;
  FxPlugInInfo* info = nullptr;
  Assignment slots[kSlotCount];
  int32_t assignmentCount = 0;
  std::atomic<int32_t> currentSlot{0};
  int32_t editorSlot = 0;  // the editor window's first window word
  platform::WindowHandle editorWindow = 0;
  int32_t trackLink = 1;
  EditorPlacement editorPlacement;
  std::atomic<int32_t> transportState{0};

  // Copies FxInit takes from the record.
  uint32_t hostWindow = 0, hostFont = 0;
  uint32_t firstReturnChannel = 0, firstOutputChannel = 0;
  std::atomic<uint32_t> sampleRate{kFallbackSampleRate};
  uint32_t auxSetting = 0;
  int32_t instanceId = 0;
  uint32_t playPosition = 0;
  uint32_t registeredMessage = 0;

  // Shared by all assignments, set when one starts.
  std::atomic<uint32_t> fadeLength{0};
  std::atomic<double> trimCoefficient{0.0};

  Dither dither;

  // Rates no host runs, or a record not filled yet, keep the rate held.
  static constexpr uint32_t kFallbackSampleRate = 44100;
  void TakeSampleRate(uint32_t rate);

 private:
  void StartUp();
  void Shutdown();
  void StartAssignment(int slot);
  void StopAssignment(int slot);
  void RecreateSlot(int slot);
  void RunAutomation(int32_t command);
  void SelectChannel(int32_t channel);
  void ShowEditorSlot(int slot);
  void RestoreSettings();  // command 10
  void WriteSettings();    // command 11
};

}  // namespace kv
