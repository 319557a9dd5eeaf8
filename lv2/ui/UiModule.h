// The editor of the LV2 plug-in: the soft editor (x11editor/SoftEditor.h)
// talking to its plug-in through ports. Port values from the host are set
// and applied as live words and redrawn; editor changes leave as port
// writes: after every round of messages, each port's word in the live block
// is compared with the value the port last had; the port of a held drag is
// touched around its writes. Meter port values are drawn at once, one entry
// per host update. The words without a port travel as atom messages.
//
// Threads: every call on the UI thread, except that the desktop takes input
// from any thread (X11Input) and the editor's drag thread commits on its own.
#pragma once

#include <cstdint>

#include "lv2/PortTable.h"
#include "lv2/PortlessWords.h"
#include "lv2/ui/PortEchoes.h"
#include "params/Assignment.h"
#include "platform/soft/SoftPlatform.h"
#include "x11editor/SoftEditor.h"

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

class UiModule final {
 public:
  // The host's rate, 8000 to 768000 Hz.
  explicit UiModule(uint32_t sampleRate);
  UiModule(const UiModule&) = delete;
  UiModule& operator=(const UiModule&) = delete;

  // Starts the editor and opens its window; false when it could not.
  bool Open();
  platform::SoftPlatform& Desktop() { return editor_.Desktop(); }
  // The editor's soft window (0 while closed).
  platform::WindowHandle EditorWindow() const { return editor_.EditorWindow(); }
  const Assignment& Shown() const { return editor_.Shown(); }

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
  void DisableClose() { editor_.DisableClose(); }
  // The editor's picture as the UI shows it.
  platform::SoftBitmap Picture() const { return editor_.Picture(); }

 private:
  void WriteChangedPorts(UiHost& host);
  int HeldPort() const;

  SoftEditor editor_;
  // The word each parameter port last carried, from the host or to it.
  int32_t portWords_[kParamCount] = {};
  PortEchoes echoes_;
  int touchedPort_ = -1;
  // The portless words as last sent or taken, this editor's number among the
  // senders and the serial of its latest message.
  PortlessWords knownWords_;
  uint32_t id_ = 0;
  uint32_t serial_ = 0;
};

}  // namespace kv
