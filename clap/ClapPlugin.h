// One CLAP plug-in instance over FormatInstance: stereo in and out, every
// word with an LV2 port as a parameter (bypass as CLAP's bypass), the
// state as preset text, and the latency of high quality.
//
// Parameter events are taken at their frame: a block is processed in
// pieces between them. Latency may change only while the plug-in is not
// active, so a high-quality change while processing asks the host to
// restart the plug-in, and the next activation tells it the new latency.
//
// Threads: as CLAP has them. Parameter values, texts, state and latency on
// the main thread; process on the audio thread; flush on either, never
// while the other processes.
#pragma once

#include <clap/plugin.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "formats/FormatInstance.h"

namespace kv {

class ClapPlugin {
 public:
  static const clap_plugin_descriptor_t kDescriptor;

  explicit ClapPlugin(const clap_host_t* host);
  const clap_plugin_t* Clap() const { return &clap_; }

 private:
  static ClapPlugin& Of(const clap_plugin_t* p) { return *static_cast<ClapPlugin*>(p->plugin_data); }

  // clap_plugin
  static bool Init(const clap_plugin_t* p);
  static void Destroy(const clap_plugin_t* p);
  static bool Activate(const clap_plugin_t* p, double rate, uint32_t minFrames, uint32_t maxFrames);
  static void Deactivate(const clap_plugin_t* p);
  static bool StartProcessing(const clap_plugin_t*) { return true; }
  static void StopProcessing(const clap_plugin_t*) {}
  static void Reset(const clap_plugin_t* p);
  static clap_process_status Process(const clap_plugin_t* p, const clap_process_t* process);
  static const void* Extension(const clap_plugin_t* p, const char* id);
  static void OnMainThread(const clap_plugin_t*) {}

  friend struct ClapExtensions;

  // Takes one event's change; returns whether it was a parameter's.
  void TakeEvent(const clap_event_header_t* event);
  void SetWord(int p, int32_t v);

  clap_plugin_t clap_;
  const clap_host_t* host_;
  // Made for 48 kHz at first, so that parameters and state work before the
  // host names its rate; an activation at another rate takes a new one
  // with the same state.
  std::unique_ptr<FormatInstance> instance_;
  bool active_ = false;
  uint32_t announcedLatency_ = 0;
  std::atomic<bool> restartAsked_{false};
};

}  // namespace kv
