// The editor of a plug-in instance in a host that is no closed host: an
// editor instance over one assignment of its own, on a soft desktop of its
// own; the editor's host is this object (EditorHost): a host without tracks
// or a transport of its own that keeps no settings.
//
// The assignment has its own blocks and response cache and shares nothing
// with the plug-in instance, so the plug-in works with no editor and with
// several open. Each format's editor sets the words its instance reports
// (SetWord), compares the live block with what it last told the instance
// after every round to hand the editor's changes on (many words at once:
// the high-quality switch, the words an A/B switch loads), and brackets
// the writes of a held drag (HeldWord) with the format's gesture. Meter
// levels are measured into the assignment's meter queue and drawn at the
// next round, with the editor's own steps, fall-back and clip marks. Where
// the host keeps its editors open whatever they ask, the Close button shows
// inactive.
//
// Load and Save Presets start in the user's own preset folder, where a link
// leads to the factory presets beside the plug-in (x11editor/UserPresets.h);
// Help opens the plug-in's kveq/Manual.pdf.
//
// Threads: every call on the editor's thread, except that the desktop takes
// input from any thread (X11Input) and the editor's drag thread commits on
// its own.
#pragma once

#include <cstdint>
#include <string>

#include "instance/EditorHost.h"
#include "instance/EditorInstance.h"
#include "instance/EditorSupplies.h"
#include "instance/InstanceLimits.h"
#include "instance/PortlessWords.h"
#include "platform/soft/SoftPlatform.h"

namespace kv {

class SoftEditor final : EditorHost, ApplyEnvironment {
 public:
  // The host's rate, 8000 to 768000 Hz.
  explicit SoftEditor(uint32_t sampleRate);
  ~SoftEditor();
  SoftEditor(const SoftEditor&) = delete;
  SoftEditor& operator=(const SoftEditor&) = delete;

  // Starts the editor and opens its window; false when it could not.
  bool Open();
  bool IsOpen() const { return open_; }
  platform::SoftPlatform& Desktop() { return desktop_; }
  // The editor's soft window (0 while closed).
  platform::WindowHandle EditorWindow() const { return editor_.editor.window; }
  const Assignment& Shown() const { return assignment_[0]; }

  // Word p from the instance: kept with the settings, applied and redrawn.
  void SetWord(int p, int32_t v);
  // The meters' latest levels in dBFS, drawn at the next round.
  void TakeMeterLevel(int channel, float db);
  // One round: delivers the messages queued by input, reopens an editor that
  // its Close button closed (then true, once, unless the Close button is
  // inactive) and draws new meter levels.
  bool RunRound();
  // The word a held drag edits, -1 while none is held.
  int HeldWord() const { return heldWord_; }
  // The words without a host parameter as the editor shows them, and shown
  // as restored settings set them.
  PortlessWords ShownPortlessWords() const;
  void ShowPortlessWords(const PortlessWords& words);
  // For a host that keeps its editors open: from now on the Close button is
  // drawn inactive and a press on it closes nothing.
  void DisableClose() { closeEnabled_ = false; }
  // The editor's picture as its window shows it.
  platform::SoftBitmap Picture() const;

 private:
  // EditorHost. The editor's changes stay in the assignment's stored block,
  // and the format's editor compares them after each round; what it says to
  // a host goes nowhere else.
  platform::WindowHandle HostWindow() const override { return hostWindow_; }
  platform::FontHandle HostFont() const override { return hostFont_; }
  uint32_t FirstReturnChannel() const override { return 0; }
  uint32_t FirstOutputChannel() const override { return 0; }
  bool HostHasTracks() const override { return false; }
  // Stopped, for the editor and the words applied alike: the high-quality
  // switch and the options stay at hand; the plug-in switches quality while
  // it plays.
  int32_t TransportState() const override { return 0; }
  bool HostTakesChanges() const override { return false; }
  void ParameterChanged(int, int, int32_t) override {}  // never called: the host takes no changes
  void GestureBegan(int, int p) override { heldWord_ = p; }
  void GestureEnded(int, int) override { heldWord_ = -1; }
  void EditFinished() override {}
  void MenuOpening() override {}
  void MenuClosed() override {}
  void SelectHostChannel(int32_t) override {}
  void RightPressOnNothing() override {}
  const char* DataFolder() const override { return dataFolder_; }
  // The user's preset folder, made when needed (x11editor/UserPresets.h);
  // the plug-in's factory folder when there is none.
  const char* PresetFolder() override;
  // ApplyEnvironment: the editor draws; nobody is told.
  uint32_t SampleRate() const override { return sampleRate_; }
  void LockDrawing() override { editor_.Lock(); }
  void UnlockDrawing() override { editor_.Unlock(); }
  void NotifyParameterApplied() override {}
  void RefreshMeterArea(int slot) override { editor_.RefreshMeterArea(slot); }
  void ComputeResponse(int slot, int band) override { editor_.ComputeResponse(slot, band); }

  static std::intptr_t HostWindowProcedure(void*, platform::WindowHandle, uint32_t, std::uintptr_t, std::intptr_t);
  void DrawMeters();

  platform::SoftPlatform desktop_;
  uint32_t sampleRate_;
  platform::WindowHandle hostWindow_ = 0;
  platform::FontHandle hostFont_ = 0;
  char moduleFolder_[260] = {};
  char dataFolder_[260] = {};
  Assignment assignment_[1];
  BandResponse response_[1];
  EditorSupplies supplies_;
  EditorInstance editor_{desktop_, supplies_.resources, assignment_, response_, *this, *this};
  bool open_ = false;
  int heldWord_ = -1;  // of the held drag, -1 while none is held
  // The meters' latest levels and whether they were drawn.
  float meterDb_[2] = {kMeterFloorDb, kMeterFloorDb};
  bool meterNew_ = false;
  uint32_t meterStamp_ = 0;
  bool bypassShown_ = false;
  bool closeEnabled_ = true;
  std::string presetFolder_;
};

}  // namespace kv
