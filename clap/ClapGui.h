// The CLAP editor on Linux: the embedded editor in the host's X11 window
// (no floating window, a fixed size, no scaling), driven by the host's
// timer, or by a thread of its own when the host has no timer support. The
// timer's rounds read the X events too, so the host need not watch the
// editor's descriptor.
//
// Threads: every call on the main thread.
#pragma once

#include <clap/ext/gui.h>
#include <clap/ext/timer-support.h>

#include <cstdint>
#include <memory>

#include "instance/InstanceLink.h"

namespace kv {

class EmbeddedEditor;  // Xlib's macros stay out of the plug-in's headers

class ClapGui {
 public:
  static const clap_plugin_gui_t kGui;
  static const clap_plugin_timer_support_t kTimerSupport;

  explicit ClapGui(const clap_host_t* host);
  ~ClapGui();
  ClapGui(const ClapGui&) = delete;
  ClapGui& operator=(const ClapGui&) = delete;

  bool Create(const char* api, bool floating);
  void Destroy();
  bool SetParent(InstanceLink& link, uint32_t sampleRate, const clap_window_t* window);
  bool Show(bool show);
  void OnTimer(clap_id timer);
  bool IsOpen() const { return editor_ != nullptr; }
  // Closes the editor before its link goes; OpenAgain opens it in the same
  // window on the link of the instance made anew.
  void Close();
  void OpenAgain(InstanceLink& link, uint32_t sampleRate);

 private:
  bool Open(InstanceLink& link, uint32_t sampleRate, unsigned long parent);

  const clap_host_t* const host_;
  bool created_ = false;
  unsigned long parent_ = 0;
  std::unique_ptr<EmbeddedEditor> editor_;
  bool timerRegistered_ = false;
  clap_id timer_ = CLAP_INVALID_ID;
};

}  // namespace kv
