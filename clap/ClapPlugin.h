// One CLAP plug-in instance over instance/Instance: stereo in and out, the
// host parameters (instance/HostParameters.h) with their plain values as
// CLAP values and their index as id, bypass flagged as CLAP's bypass, the
// state as preset text, and the latency of high quality.
//
// Parameter events are taken at their frame: a block is processed in
// pieces between them. Latency may change only while the plug-in is not
// active, so when high quality switches while processing the plug-in asks
// the host to restart it, and the next activation tells it the new latency.
// A loaded state has the host read the parameters' values again; one
// loaded while active reaches the instance at the next process call.
//
// On Linux the editor (clap/ClapGui.h) works on the instance through a
// DirectInstanceLink: its edits reach the instance at the start of the next
// process or flush, and go to the host there as parameter events with the
// begin and end of each drag.
//
// Threads: as CLAP has them. Parameter values, texts, state and latency on
// the main thread; process on the audio thread; flush on either, never
// while the other processes.
#pragma once

#include <clap/plugin.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "clap/ClapEditReports.h"
#include "instance/DirectInstanceLink.h"
#include "instance/Instance.h"
#include "instance/StateHandOff.h"
#ifndef _WIN32
#include "clap/ClapGui.h"
#endif

namespace kv {

class ClapPlugin {
 public:
  static const clap_plugin_descriptor_t kDescriptor;

  explicit ClapPlugin(const clap_host_t* host);
  const clap_plugin_t* Clap() const { return &clap_; }
#ifndef _WIN32
  // For the editor's extension tables.
  static ClapGui& GuiOf(const clap_plugin_t* p) { return Of(p).gui_; }
  static bool SetEditorParent(const clap_plugin_t* p, const clap_window_t* window);
#endif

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
  static void OnMainThread(const clap_plugin_t* p);

  friend struct ClapExtensions;

  // Takes a parameter event's value; other events are not for this plug-in.
  void TakeEvent(const clap_event_header_t* event);
  // Has the host read the parameters' values again.
  void ValuesChanged();
  // After processing: asks for a restart when the latency is not the announced one.
  void FollowLatency();
  // The editor's edits into the instance, and to the host as events.
  void TakeEditorEdits(const clap_output_events_t* out);

  clap_plugin_t clap_;
  const clap_host_t* host_;
  // Made for 48 kHz at first, so that parameters and state work before the
  // host names its rate; an activation at another rate takes a new one
  // with the same state.
  std::unique_ptr<Instance> instance_;
  ClapEditReports reports_;
  std::unique_ptr<DirectInstanceLink> link_;  // made anew with the instance
  uint32_t rate_ = 0;
  bool active_ = false;
  uint32_t announcedLatency_ = 0;
  std::atomic<bool> restartAsked_{false};
  // A state loaded while active, and whether the audio thread took one
  // since the main thread last heard of it.
  StateHandOff handOff_;
  std::atomic<bool> stateTaken_{false};
#ifndef _WIN32
  ClapGui gui_;  // last: closes before the link goes
#endif
};

}  // namespace kv
