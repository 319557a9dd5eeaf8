// The editor of the LV2 plug-in: a copy of the module of its own, hosted by
// the UI as the closed host hosts the DLL, on a soft desktop of its own.
//
// The copy holds one assignment with its own blocks and response cache and
// shares nothing with the plug-in instance, so the plug-in works with no UI
// and with several open. Port values from the host reach the copy as the
// host's automation does (set and apply a live word, redraw it); editor
// changes leave it as port writes: after every round of messages, each
// port's word in the live block is compared with the value the port last
// had, so changes the DLL never reports one by one (the high-quality switch,
// the words an A/B switch loads) reach the plug-in too. Meter port values are
// measured into the assignment's meter queue and drawn at once, one entry
// per host update, with the module's own steps, fall-back and clip marks.
//
// Threads: every call on the UI thread, except that the desktop takes input
// from any thread (X11Input) and the editor's drag thread commits on its own.
#pragma once

#include <cstdint>

#include "host/Module.h"
#include "lv2/PortTable.h"
#include "platform/soft/SoftPlatform.h"

namespace kv {

class UiModule {
 public:
  // A port write towards the plug-in.
  using PortWriter = void (*)(void* context, int port, float value);

  explicit UiModule(uint32_t sampleRate);
  ~UiModule();
  UiModule(const UiModule&) = delete;
  UiModule& operator=(const UiModule&) = delete;

  // Starts the module and opens the editor; false when it could not.
  bool Open();
  platform::SoftPlatform& Desktop() { return desktop_; }
  // The editor's soft window (0 while closed).
  platform::WindowHandle EditorWindow() const { return module_.editor.window; }
  const Assignment& Shown() const { return module_.slots[slot_]; }

  // A control port's value from the host: a parameter word or a meter.
  void TakePortValue(int port, float value);
  // One round: delivers the messages queued by input, reopens an editor that
  // its Close button closed (then true, once), draws new meter levels and
  // writes the ports whose words the editor changed.
  bool RunMessages(PortWriter write, void* context);

 private:
  static std::intptr_t HostWindowProcedure(void*, platform::WindowHandle, uint32_t, std::uintptr_t, std::intptr_t);
  int32_t Command(int32_t command, int32_t cmdSlot);
  void SetWord(int p, int32_t v);
  void DrawMeters();
  void WriteChangedPorts(PortWriter write, void* context);

  platform::SoftPlatform desktop_;
  FxPlugInInfo record_{};
  Module module_{desktop_};
  platform::WindowHandle hostWindow_ = 0;
  int slot_ = 0;
  bool open_ = false;
  // The word each parameter port last carried, from the host or to it.
  int32_t portWords_[kParamCount] = {};
  // The meter ports' latest values and whether they were drawn.
  float meterDb_[2] = {kMeterFloorDb, kMeterFloorDb};
  bool meterNew_ = false;
  uint32_t meterStamp_ = 0;
  bool bypassShown_ = false;
};

}  // namespace kv
