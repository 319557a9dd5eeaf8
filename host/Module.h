// The whole plug-in: one object owns every table of all 64 assignments and
// the process-wide state. The exported entry points forward to one static
// instance; tests construct their own.
//
// It is the closed host's adapter: the record, the slots and the commands
// over the instance's editor (EditorInstance, over all 64 assignments and
// the drawing resources they share), and over the record and the registered
// message the editor's EditorHost: editor changes become notification
// fields and code 100, finished edits code 23, menus codes 25 and 26.
#pragma once

#include <atomic>
#include <cstdint>

#include "dsp/Dither.h"
#include "editor/DrawingResources.h"
#include "editor/Editor.h"
#include "graph/BandResponse.h"
#include "host/FxPlugInInfo.h"
#include "instance/EditorHost.h"
#include "instance/EditorInstance.h"
#include "instance/EditorSupplies.h"
#include "params/ApplyParameter.h"
#include "params/Assignment.h"
#include "platform/platform.h"

namespace kv {

class Module final : public ApplyEnvironment, public EditorHost {
 public:
  explicit Module(platform::Platform& platform);

  // The four entry points.
  char* FxInit(FxPlugInInfo* info);
  int32_t FxMainHandler(int32_t command);
  void FxProcessBuffer(int32_t slot, int32_t* buffer);
  void FxChangePosition();

  // Slots.
  int TakeSlot();                  // commandCreate
  void ResetSlots(int slot);       // one slot, or -1 for all
  bool CheckSlot(int32_t slot, int32_t channel) const;
  void Apply(int slot, int p) { editorInstance.Apply(slot, p); }

  // ApplyEnvironment.
  uint32_t SampleRate() const override { return sampleRate.load(std::memory_order_relaxed); }
  int32_t TransportState() const override { return transportState.load(std::memory_order_relaxed); }
  void LockDrawing() override { editorInstance.Lock(); }
  void UnlockDrawing() override { editorInstance.Unlock(); }
  void NotifyParameterApplied() override { SendToHost(codeParameterApplied, 0); }
  void RefreshMeterArea(int slot) override { editorInstance.RefreshMeterArea(slot); }
  void ComputeResponse(int slot, int band) override { editorInstance.ComputeResponse(slot, band); }

  // EditorHost.
  platform::WindowHandle HostWindow() const override { return hostWindow; }
  platform::FontHandle HostFont() const override { return hostFont; }
  uint32_t FirstReturnChannel() const override { return firstReturnChannel; }
  uint32_t FirstOutputChannel() const override { return firstOutputChannel; }
  bool HostHasTracks() const override { return true; }
  bool HostTakesChanges() const override { return info->notifyChanges != 0; }
  // The notification fields filled, then code 100.
  void ParameterChanged(int slot, int p, int32_t value) override;
  // The closed host watches no gestures: it hears each change alone.
  void GestureBegan(int, int) override {}
  void GestureEnded(int, int) override {}
  void EditFinished() override { SendToHost(codeParameterApplied, 0); }
  void MenuOpening() override { SendToHost(codePopupOpening, 0); }
  void MenuClosed() override { SendToHost(codePopupClosed, 0); }
  void SelectHostChannel(int32_t hostChannel) override { SendToHost(codeSelectChannel, hostChannel); }
  void RightPressOnNothing() override {
    SendToHost(TransportState() == 1 ? codeRightClickRunning : codeRightClickStopped, 0);
  }
  const char* DataFolder() const override { return dataFolder; }
  const char* PresetFolder() override { return dataFolder; }

  // The editor, as far as the host commands see it.
  bool EditorExists() const { return editor.Exists(); }
  bool EditorShows(int slot) const { return editor.Shows(slot); }
  void ShowEditor(int slot, uint32_t anchorWindow) { editor.ShowEditor(slot, anchorWindow); }
  void CloseEditor() { editor.CloseEditor(); }
  // The dither generator, so tests can make its sequence repeatable.
  Dither& NoiseSource() { return dither; }

  // --- State ---------------------------------------------------------------
  // Threads: the window thread (FxInit, FxMainHandler, the editor) writes
  // what is not marked otherwise; the slots say their own (Assignment.h).
  Assignment slots[kSlotCount];
  // The responses and their totals: written by whichever editor thread
  // computes the response (window or drag thread), under the drawing lock.
  BandResponse responses[kSlotCount];
  std::atomic<int32_t> assignmentCount{0};  // also read by the position thread

  // The shared drawing objects and the editor, with its process-wide state
  // under the names the host interface knows.
  EditorSupplies supplies;
  DrawingResources& resources = supplies.resources;
  EditorInstance editorInstance;
  Editor& editor = editorInstance.editor;
  std::atomic<int32_t>& editorSlot = editor.editorSlot;
  int32_t& trackLink = editor.trackLink;
  EditorPlacement& editorPlacement = editor.editorPlacement;

  char moduleFolder[260] = {};
  char dataFolder[260] = {};
  uint32_t playPosition = 0;  // the position thread's own
  platform::ThreadHandle& dragThread = editor.dragThread;

  // Shared by all assignments, set when one starts (window thread); the
  // audio thread reads them.
  std::atomic<uint32_t> fadeLength{0};
  std::atomic<double> trimCoefficient{0.0};

 private:
  // Rates no host runs, or a record not filled yet, keep the rate held.
  static constexpr uint32_t kFallbackSampleRate = 44100;
  void TakeSampleRate(uint32_t rate);
  void SendToHost(uint32_t code, std::intptr_t value);
  void StartUp();
  void Shutdown();
  void StartAssignment(int slot);
  void StopAssignment(int slot);
  void RecreateSlot(int slot);
  void RunAutomation(int32_t command);
  void SelectChannel(int32_t channel);
  void RestoreSettings();  // commandRestoreSettings
  void WriteSettings();    // commandWriteSettings
  void DrawMeters(uint32_t position);

  platform::Platform& platform;
  FxPlugInInfo* info = nullptr;
  std::atomic<int32_t> currentSlot{0};     // also written by the audio thread
  std::atomic<int32_t> transportState{0};  // read by the editor's and the position thread
  // Copies FxInit takes from the record, before any other thread runs; the
  // drag thread reads them too.
  uint32_t hostWindow = 0, hostFont = 0;
  uint32_t firstReturnChannel = 0, firstOutputChannel = 0;
  std::atomic<uint32_t> sampleRate{kFallbackSampleRate};  // also read by the drag thread's application
  uint32_t auxSetting = 0;
  int32_t instanceId = 0;
  uint32_t registeredMessage = 0;
  Dither dither;  // the audio thread's, seeded at start-up
};

}  // namespace kv
