/*
 * Implements the plug-in's CLAP callbacks over one Instance, which holds the settings and
 * processes the audio. Parameter changes reach it from the host's events, from the editor through
 * link_, and from saved state; Process and Flush take the editor's edits first and then the host's
 * events. State loaded while active passes through handOff_ to Process, and OnMainThread later
 * tells the host. A latency change leads to a restart request, and the next Activate announces it.
 * Activate also replaces the instance and its link when the sample rate differs.
 */
#include "clap/ClapPlugin.h"

#include <clap/ext/audio-ports.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "instance/HostParameters.h"
#include "instance/InstanceLimits.h"
#include "instance/RateChange.h"
#include "settings/SettingsChunk.h"

namespace kv {
namespace {

// Init needs a rate before the host has named one; Activate moves the settings to the real rate.
constexpr uint32_t kFirstRate = 48000;
const char* kFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_EQUALIZER, CLAP_PLUGIN_FEATURE_STEREO,
                           nullptr};

// Parameter ids are the row numbers of the host parameter table. The id is unsigned, so one
// comparison also refuses CLAP_INVALID_ID.
bool ValidParameter(clap_id id) { return id < static_cast<clap_id>(kHostParameterCount); }

}  // namespace

const clap_plugin_descriptor_t ClapPlugin::kDescriptor = {CLAP_VERSION_INIT,
                                                          "com.karvelo.equalizer",
                                                          "Karvelo Equalizer",
                                                          "Karvelo",
                                                          "",
                                                          "",
                                                          "",
                                                          "1.0.0",
                                                          "Seven-band stereo parametric equaliser",
                                                          kFeatures};

// The extensions' tables, which reach the instance through the plug-in.
struct ClapExtensions {
  static uint32_t PortCount(const clap_plugin_t*, bool) { return 1; }
  static bool PortInfo(const clap_plugin_t*, uint32_t index, bool input, clap_audio_port_info_t* info) {
    if (index != 0) return false;
    *info = {};
    info->id = 0;
    std::snprintf(info->name, sizeof info->name, "%s", input ? "In" : "Out");
    info->flags = CLAP_AUDIO_PORT_IS_MAIN;
    info->channel_count = 2;
    info->port_type = CLAP_PORT_STEREO;
    // Input and output ports both have id 0, so this pairs them and lets the host pass the same
    // buffers for both.
    info->in_place_pair = 0;
    return true;
  }

  static uint32_t ParamCount(const clap_plugin_t*) { return kHostParameterCount; }
  static bool ParamInfo(const clap_plugin_t*, uint32_t index, clap_param_info_t* info) {
    if (!ValidParameter(index)) return false;
    const int i = static_cast<int>(index);
    const HostParameter& row = HostParameterAt(i);
    *info = {};
    info->id = index;
    // Unitless parameters are switches and enumerations: whole numbers.
    info->flags = CLAP_PARAM_IS_AUTOMATABLE | (row.unit == ValueUnit::None ? CLAP_PARAM_IS_STEPPED : 0) |
                  (row.kind == HostParameterKind::Bypass ? CLAP_PARAM_IS_BYPASS : 0);
    std::snprintf(info->name, sizeof info->name, "%s", row.name);
    // Rows of band 0 belong to no band and keep an empty module name; band 3 gives "B3".
    if (row.band != 0) std::snprintf(info->module, sizeof info->module, "B%d", row.band);
    info->min_value = PlainMinimum(i);
    info->max_value = PlainMaximum(i);
    info->default_value = PlainDefault(i);
    return true;
  }
  static bool ParamValue(const clap_plugin_t* p, clap_id id, double* value) {
    if (!ValidParameter(id)) return false;
    const int i = static_cast<int>(id);
    // The editor's edit as soon as it is made, before the instance takes it.
    const ClapPlugin& plugin = ClapPlugin::Of(p);
    // A negative word marks a row that is not read through the link, so its value comes from the
    // instance.
    const int word = HostParameterAt(i).word;
    *value = PlainValue(i, word >= 0 ? plugin.link_->Word(word) : plugin.instance_->ParameterValue(i));
    return true;
  }
  static bool ValueToText(const clap_plugin_t*, clap_id id, double value, char* text, uint32_t size) {
    if (!ValidParameter(id) || size == 0) return false;
    const int i = static_cast<int>(id);
    const std::optional<int32_t> v = ValueOfPlain(i, value);
    if (!v) return false;
    const std::string shown = ValueAsText(i, *v);
    // Text is refused rather than cut short. The terminating null needs a byte too: "6.00" has 4
    // characters and fits only from size 5.
    if (shown.size() >= size) return false;
    std::memcpy(text, shown.c_str(), shown.size() + 1);
    return true;
  }
  static bool TextToValue(const clap_plugin_t*, clap_id id, const char* text, double* value) {
    if (!ValidParameter(id) || text == nullptr) return false;
    const int i = static_cast<int>(id);
    const std::optional<int32_t> v = ValueOfText(i, text);
    if (v) *value = PlainValue(i, *v);
    return v.has_value();
  }
  static void Flush(const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out) {
    ClapPlugin& plugin = ClapPlugin::Of(p);
    // Taken before the host's events, so where both change one parameter the host's value is set
    // last.
    plugin.TakeEditorEdits(out);
    const uint32_t count = in != nullptr ? in->size(in) : 0;
    for (uint32_t i = 0; i < count; ++i) plugin.TakeEvent(in->get(in, i));
    // While inactive no restart is needed: the next Activate compares the latency itself.
    if (plugin.active_) plugin.FollowLatency();
  }

  static bool Save(const clap_plugin_t* p, const clap_ostream_t* stream) {
    char text[kStateBytes];
    const size_t length = ClapPlugin::Of(p).instance_->SaveText(text);
    // A stream may take fewer bytes than offered, so the rest is offered again: after 100 of 250
    // bytes the next write starts at 100 with 150 left. Zero or a negative count ends the save as
    // failed.
    for (size_t done = 0; done < length;) {
      const int64_t n = stream->write(stream, text + done, length - done);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return length > 0;
  }
  static bool Load(const clap_plugin_t* p, const clap_istream_t* stream) {
    ClapPlugin& plugin = ClapPlugin::Of(p);
    uint8_t text[kStateBytes];
    size_t length = 0;
    for (;;) {
      // A full buffer means the end of the stream has not been seen, so the longest text accepted
      // is one byte shorter than kStateBytes.
      if (length == sizeof text) return false;
      const int64_t n = stream->read(stream, text + length, sizeof text - length);
      if (n < 0) return false;
      if (n == 0) break;
      length += static_cast<size_t>(n);
    }
    PresetStatus status;
    // Active, the audio thread takes it at its next process call.
    if (plugin.active_) {
      AssignmentRecord record;
      // No rescan here, as the values have not changed yet; Process sets stateTaken_ once they
      // have.
      return plugin.handOff_.Offer({text, length}, *plugin.instance_, record, status);
    }
    if (!plugin.instance_->RestoreText({text, length}, status)) return false;
    if (plugin.instance_->TakeChangedWords() != 0) plugin.ValuesChanged();
    return true;
  }

  static uint32_t Latency(const clap_plugin_t* p) { return ClapPlugin::Of(p).instance_->LatencyFrames(); }

  static constexpr clap_plugin_audio_ports_t kAudioPorts = {PortCount, PortInfo};
  static constexpr clap_plugin_params_t kParams = {ParamCount, ParamInfo, ParamValue, ValueToText, TextToValue, Flush};
  static constexpr clap_plugin_state_t kState = {Save, Load};
  static constexpr clap_plugin_latency_t kLatency = {Latency};
};

// The second field is the plug-in data pointer, which leads the C callbacks back to this object.
// The instance and link are left to Init, which can report a failed allocation.
ClapPlugin::ClapPlugin(const clap_host_t* host)
    : clap_{&kDescriptor,    this,           Init,  Destroy, Activate,  Deactivate,
            StartProcessing, StopProcessing, Reset, Process, Extension, OnMainThread},
      host_(host),
      reports_(host)
#ifndef _WIN32
      ,
      gui_(host)
#endif
{
}

bool ClapPlugin::Init(const clap_plugin_t* p) {
  ClapPlugin& plugin = Of(p);
  plugin.instance_.reset(new (std::nothrow) Instance(kFirstRate));
  if (plugin.instance_ == nullptr) return false;
  // The link refers to the instance, so it is made second.
  plugin.link_.reset(new (std::nothrow) DirectInstanceLink(*plugin.instance_, &plugin.reports_));
  if (plugin.link_ == nullptr) return false;
  plugin.rate_ = kFirstRate;
  plugin.announcedLatency_ = plugin.instance_->LatencyFrames();
  return true;
}

void ClapPlugin::Destroy(const clap_plugin_t* p) { delete &Of(p); }

bool ClapPlugin::Activate(const clap_plugin_t* p, double rate, uint32_t, uint32_t) {
  ClapPlugin& plugin = Of(p);
  if (!RateSupported(rate)) return false;
  const uint32_t hz = static_cast<uint32_t>(std::lround(rate));
  if (hz != plugin.rate_) {
    // The editor's last edits move with the settings.
    plugin.link_->TakeEdits();
    // The new instance and link are both complete before anything is replaced, so a failure here
    // leaves the old pair and the open editor as they were.
    std::unique_ptr<Instance> moved = InstanceAtRate(*plugin.instance_, hz);
    if (moved == nullptr) return false;
    std::unique_ptr<DirectInstanceLink> link(new (std::nothrow) DirectInstanceLink(*moved, &plugin.reports_));
    if (link == nullptr) return false;
#ifndef _WIN32
    // The editor follows: it shows the new instance at its rate.
    const bool editorOpen = plugin.gui_.IsOpen();
    plugin.gui_.Close();
#endif
    // The old link goes before the old instance it refers to; the reverse order would leave it
    // dangling for a moment.
    plugin.link_ = std::move(link);
    plugin.instance_ = std::move(moved);
    plugin.rate_ = hz;
#ifndef _WIN32
    if (editorOpen) plugin.gui_.OpenAgain(*plugin.link_, hz);
#endif
  }
  plugin.instance_->Activate();
  plugin.active_ = true;
  // Allows FollowLatency to ask again, now that the restart it may have asked for has happened.
  plugin.restartAsked_.store(false, std::memory_order_relaxed);
  const uint32_t latency = plugin.instance_->LatencyFrames();
  // CLAP lets the latency change only during activation, which is why a change found while
  // processing waits until here.
  if (latency != plugin.announcedLatency_) {
    plugin.announcedLatency_ = latency;
    const auto* hostLatency =
        static_cast<const clap_host_latency_t*>(plugin.host_->get_extension(plugin.host_, CLAP_EXT_LATENCY));
    if (hostLatency != nullptr) hostLatency->changed(plugin.host_);
  }
  return true;
}

void ClapPlugin::Deactivate(const clap_plugin_t* p) { Of(p).active_ = false; }

void ClapPlugin::Reset(const clap_plugin_t* p) { Of(p).instance_->Activate(); }

// Type numbers have meaning only within their event space, so the space is checked first. The type
// then makes the cast valid, as the header is the first member of the value event. Values that
// ValueOfPlain cannot convert are ignored.
void ClapPlugin::TakeEvent(const clap_event_header_t* event) {
  if (event->space_id != CLAP_CORE_EVENT_SPACE_ID || event->type != CLAP_EVENT_PARAM_VALUE) return;
  const auto* change = reinterpret_cast<const clap_event_param_value_t*>(event);
  if (!ValidParameter(change->param_id)) return;
  const int i = static_cast<int>(change->param_id);
  if (const std::optional<int32_t> v = ValueOfPlain(i, change->value)) instance_->SetParameter(i, *v);
}

void ClapPlugin::ValuesChanged() {
  const auto* params = static_cast<const clap_host_params_t*>(host_->get_extension(host_, CLAP_EXT_PARAMS));
  if (params != nullptr) params->rescan(host_, CLAP_PARAM_RESCAN_VALUES);
}

void ClapPlugin::OnMainThread(const clap_plugin_t* p) {
  ClapPlugin& plugin = Of(p);
  // The exchange clears the flag, so several states taken before this callback give one rescan,
  // and callbacks for other reasons give none.
  if (plugin.stateTaken_.exchange(false, std::memory_order_acq_rel)) plugin.ValuesChanged();
}

// Edits are applied even when out is null; only their reports then stay queued.
void ClapPlugin::TakeEditorEdits(const clap_output_events_t* out) {
  link_->TakeEdits();
  reports_.SendTo(out);
}

#ifndef _WIN32
bool ClapPlugin::SetEditorParent(const clap_plugin_t* p, const clap_window_t* window) {
  ClapPlugin& plugin = Of(p);
  return plugin.gui_.SetParent(*plugin.link_, plugin.rate_, window);
}
#endif

void ClapPlugin::FollowLatency() {
  // The flag is set only when the latency differs, and it holds further requests back until
  // Activate clears it, so repeated process calls ask once.
  if (instance_->LatencyFrames() != announcedLatency_ && !restartAsked_.exchange(true, std::memory_order_relaxed))
    host_->request_restart(host_);
}

clap_process_status ClapPlugin::Process(const clap_plugin_t* p, const clap_process_t* process) {
  ClapPlugin& plugin = Of(p);
  const clap_input_events_t* events = process->in_events;
  const uint32_t eventCount = events != nullptr ? events->size(events) : 0;
  const bool audio = process->audio_inputs_count >= 1 && process->audio_outputs_count >= 1 &&
                     process->audio_inputs[0].channel_count >= 2 && process->audio_outputs[0].channel_count >= 2 &&
                     process->audio_inputs[0].data32 != nullptr && process->audio_outputs[0].data32 != nullptr;
  plugin.TakeEditorEdits(process->out_events);
  if (plugin.handOff_.SetInto(*plugin.instance_)) {
    // Rescanning belongs to the main thread, so this only leaves a flag and asks for a callback.
    // The flag is set first, so the callback finds it.
    plugin.stateTaken_.store(true, std::memory_order_release);
    plugin.host_->request_callback(plugin.host_);
  }
  const uint32_t frames = process->frames_count;
  // The frames before each event, then the event; the frames after the last.
  uint32_t done = 0;
  // The extra pass at i == eventCount renders the tail. With 512 frames and events at 100 and 300,
  // the runs are 100, 200 and 212 frames long.
  for (uint32_t i = 0; i <= eventCount; ++i) {
    const clap_event_header_t* event = i < eventCount ? events->get(events, i) : nullptr;
    // The clamp keeps time from running backwards or past the buffer: an event at 600 of 512
    // frames is applied after the last frame.
    const uint32_t until = event != nullptr ? std::clamp(event->time, done, frames) : frames;
    if (audio && until > done) {
      float* const* in = process->audio_inputs[0].data32;
      float* const* out = process->audio_outputs[0].data32;
      plugin.instance_->Process(in[0] + done, in[1] + done, out[0] + done, out[1] + done, until - done);
    }
    done = until;
    if (event != nullptr) plugin.TakeEvent(event);
  }
  plugin.FollowLatency();
  // Without stereo float buffers nothing is rendered, yet edits, state and events above have still
  // been taken.
  return audio ? CLAP_PROCESS_CONTINUE : CLAP_PROCESS_ERROR;
}

const void* ClapPlugin::Extension(const clap_plugin_t*, const char* id) {
  if (std::strcmp(id, CLAP_EXT_AUDIO_PORTS) == 0) return &ClapExtensions::kAudioPorts;
  if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &ClapExtensions::kParams;
  if (std::strcmp(id, CLAP_EXT_STATE) == 0) return &ClapExtensions::kState;
  if (std::strcmp(id, CLAP_EXT_LATENCY) == 0) return &ClapExtensions::kLatency;
#ifndef _WIN32
  if (std::strcmp(id, CLAP_EXT_GUI) == 0) return &ClapGui::kGui;
  if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0) return &ClapGui::kTimerSupport;
#endif
  return nullptr;
}

}  // namespace kv
