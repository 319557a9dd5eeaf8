// The editor of the LV2 plug-in: an editor instance over one assignment of
// its own, on a soft desktop of its own; the editor's host is the UI itself
// (EditorHost): a host without tracks or a transport of its own that keeps
// no settings.
//
// The assignment has its own blocks and response cache and shares nothing
// with the plug-in instance, so the plug-in works with no UI and with
// several open. Port values from the host are set and applied as live
// words and redrawn; editor changes leave as port writes: after every round
// of messages, each port's word in the live block is compared with the
// value the port last had, so changes the editor makes many words at once
// (the high-quality switch, the words an A/B switch loads) reach the
// plug-in too; the port of a held drag is touched around its writes. Meter
// port values are measured into the assignment's meter queue and drawn at
// once, one entry per host update, with the editor's own steps, fall-back
// and clip marks. Where the host keeps its UIs open whatever they ask, the
// editor's Close button shows inactive.
//
// Load and Save Presets start in the user's own preset folder, where a link
// leads to the factory presets in the bundle (lv2/ui/UserPresets.h); Help
// opens the bundle's kveq/Manual.pdf.
//
// Threads: every call on the UI thread, except that the desktop takes input
// from any thread (X11Input) and the editor's drag thread commits on its own.
#pragma once

#include <cstdint>
#include <string>

#include "instance/EditorHost.h"
#include "instance/EditorInstance.h"
#include "instance/EditorSupplies.h"
#include "lv2/PortTable.h"
#include "lv2/PortlessWords.h"
#include "lv2/ui/PortEchoes.h"
#include "platform/soft/SoftPlatform.h"

namespace kv {

// What the editor tells its host.
class UiHost {
 public:
  virtual void WritePort(int port, float value) = 0;
  // A gesture on the port begins (grabbed) or ends.
  virtual void TouchPort(int port, bool grabbed) = 0;
  virtual void SendPortlessWords(const PortlessMessage& message) = 0;

 protected:
  ~UiHost() = default;
};

class UiModule final : EditorHost, ApplyEnvironment {
 public:
  // The host's rate, 8000 to 768000 Hz.
  explicit UiModule(uint32_t sampleRate);
  ~UiModule();
  UiModule(const UiModule&) = delete;
  UiModule& operator=(const UiModule&) = delete;

  // Starts the editor and opens its window; false when it could not.
  bool Open();
  platform::SoftPlatform& Desktop() { return desktop_; }
  // The editor's soft window (0 while closed).
  platform::WindowHandle EditorWindow() const { return editor_.editor.window; }
  const Assignment& Shown() const { return assignment_[0]; }

  // A control port's value from the host: a parameter word or a meter.
  void TakePortValue(int port, float value);
  // The plug-in's portless words, or another editor's; the editor's own late
  // echoes change nothing.
  void TakePortlessWords(const PortlessMessage& message);
  // One round: delivers the messages queued by input, reopens an editor that
  // its Close button closed (then true, once), draws new meter levels,
  // writes the ports whose words the editor changed with the touches of a
  // held drag around them, and sends the portless words when they changed.
  bool RunMessages(UiHost& host);
  // Ends the touch of a drag still held: the UI is going away.
  void EndTouch(UiHost& host);
  // For a host that keeps its UIs open: from now on the Close button is
  // drawn inactive and a press on it closes nothing.
  void DisableClose() { closeEnabled_ = false; }
  // The editor's picture as the UI shows it.
  platform::SoftBitmap Picture() const;

 private:
  // EditorHost. The editor's changes stay in the assignment's stored block,
  // and the ports are compared after each round; what it says to a host
  // goes nowhere else.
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
  // The held word's port is touched around the writes of the next rounds.
  void GestureBegan(int, int p) override { heldWord_ = p; }
  void GestureEnded(int, int) override { heldWord_ = -1; }
  void EditFinished() override {}
  void MenuOpening() override {}
  void MenuClosed() override {}
  void SelectHostChannel(int32_t) override {}
  void RightPressOnNothing() override {}
  const char* DataFolder() const override { return dataFolder_; }
  // The user's preset folder, made when needed (lv2/ui/UserPresets.h); the
  // bundle's factory folder when there is none.
  const char* PresetFolder() override;
  // ApplyEnvironment: the editor draws; nobody is told.
  uint32_t SampleRate() const override { return sampleRate_; }
  void LockDrawing() override { editor_.Lock(); }
  void UnlockDrawing() override { editor_.Unlock(); }
  void NotifyParameterApplied() override {}
  void RefreshMeterArea(int slot) override { editor_.RefreshMeterArea(slot); }
  void ComputeResponse(int slot, int band) override { editor_.ComputeResponse(slot, band); }

  static std::intptr_t HostWindowProcedure(void*, platform::WindowHandle, uint32_t, std::uintptr_t, std::intptr_t);
  void SetWord(int p, int32_t v);
  void DrawMeters();
  void WriteChangedPorts(UiHost& host);
  int HeldPort() const;
  PortlessWords ShownPortlessWords() const;
  void ShowPortlessWords(const PortlessWords& words);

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
  // The word each parameter port last carried, from the host or to it.
  int32_t portWords_[kParamCount] = {};
  PortEchoes echoes_;
  int heldWord_ = -1;  // of the held drag, -1 while none is held
  int touchedPort_ = -1;
  // The portless words as last sent or taken, this editor's number among the
  // senders and the serial of its latest message.
  PortlessWords knownWords_;
  uint32_t id_ = 0;
  uint32_t serial_ = 0;
  // The meter ports' latest values and whether they were drawn.
  float meterDb_[2] = {kMeterFloorDb, kMeterFloorDb};
  bool meterNew_ = false;
  uint32_t meterStamp_ = 0;
  bool bypassShown_ = false;
  bool closeEnabled_ = true;
  std::string presetFolder_;
};

}  // namespace kv
