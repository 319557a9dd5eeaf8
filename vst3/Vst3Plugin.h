// One VST3 plug-in instance over instance/Instance, as one object that is
// the component, its audio processor and its edit controller at once (a
// single-component effect: get_controller_class_id names none, and hosts
// ask the component for the controller). Stereo in and out; the host
// parameters (instance/HostParameters.h) with their index as id, each
// step of the editor's one step of the normalised value, plain values as
// the LV2 ports carry them, the editor's texts both ways, bypass flagged as
// VST3's bypass; the state as preset text; latency 67 with high quality;
// the factory presets as a program list (vst3/FactoryProgramList.h).
//
// The controller keeps the normalised values the host set or the state
// gave, as VST3 controllers do; the processor takes the host's changes at
// their frame from the process call's parameter queues. When high quality
// changes on the controller, or a loaded state changes it, the host is told
// to fetch the latency again (it restarts the processing to do so).
//
// On Linux the controller's view is the editor (vst3/Vst3View.h), working
// on the instance through a DirectInstanceLink: the processor takes its
// edits at the start of each process call (a state saved while nothing
// processes takes them first), and the host hears of them on the UI thread
// as edits, each change between a begin and an end.
//
// Threads: process on the audio thread, with no allocation, lock or wait;
// everything else on the host's main thread.
#pragma once

#include <travesty/audio_processor.h>
#include <travesty/base.h>
#include <travesty/component.h>
#include <travesty/edit_controller.h>
#include <travesty/unit.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "instance/DirectInstanceLink.h"
#include "instance/FactoryPresets.h"
#include "instance/HostParameters.h"
#include "instance/Instance.h"
#include "instance/StateHandOff.h"
#include "settings/SettingsChunk.h"

namespace kv {

class Vst3Plugin {
 public:
  static const v3_tuid kClassId;

  // The new object, holding one reference, as the interface `iid`; null
  // when it has none such or memory ran out.
  static v3_result Create(const v3_tuid iid, void** object);

  // For the editor's view, on the main thread.
  uint32_t Ref() { return ++references_; }
  uint32_t Unref();
  InstanceLink& EditorLink() { return *link_; }
  uint32_t Rate() const { return rate_; }
  void SetView(class Vst3View* view) { view_ = view; }

 private:
  // Each interface the object offers: its table and the way back.
  template <class Table>
  struct Facet {
    const Table* table;
    Vst3Plugin* owner;
  };
  template <class Table>
  static Vst3Plugin& Of(void* self) {
    return *static_cast<Facet<Table>*>(self)->owner;
  }

  Vst3Plugin();
  v3_result Query(const v3_tuid iid, void** object);

  // funknown, the same for every facet.
  template <class Table>
  static v3_result V3_API QueryInterface(void* self, const v3_tuid iid, void** object) {
    return Of<Table>(self).Query(iid, object);
  }
  template <class Table>
  static uint32_t V3_API AddRef(void* self) {
    return Of<Table>(self).Ref();
  }
  template <class Table>
  static uint32_t V3_API Release(void* self) {
    return Of<Table>(self).Unref();
  }

  friend struct Vst3Tables;

  // A state or a preset's text, taken at once or, while active, by the
  // audio thread at its next process call, the host told `tell` (restart
  // flags) and any latency change; false when refused.
  bool LoadState(std::span<const uint8_t> text, int32_t tell);
  bool SelectProgram(int program);
  // The controller's side: its values from a state's settings, and the host told.
  void ControllerFollows(const AssignmentRecord& record, int32_t tell);
  void TellHost(int32_t flags);
  // A value set on the controller, the host told when the latency changes with it.
  void SetControllerValue(int i, double normalised);
  // The latency of the quality the controller holds.
  uint32_t RequestedLatency() const;

  // The processor's side: a new instance at another rate, with the state;
  // the process call; its parameter changes in frame order.
  bool Rebuild(uint32_t rate);
  bool NewLink();
  v3_result Process(v3_process_data& data);
  void TakeChanges(v3_param_changes** changes);
  // Every host parameter's value as an output change at the first frame.
  void ReportValues(v3_param_changes** changes);

  std::atomic<uint32_t> references_{1};
  Facet<v3_component_cpp> component_;
  Facet<v3_audio_processor_cpp> processor_;
  Facet<v3_edit_controller_cpp> controller_;
  Facet<v3_unit_information_cpp> units_;

  // Made for 48 kHz at first, so that parameters and state work before the
  // host names its rate.
  std::unique_ptr<Instance> instance_;
  uint32_t rate_ = 0;
  bool active_ = false;
  StateHandOff handOff_;  // a state set while active
  v3_component_handler** handler_ = nullptr;

  // The editor's edits as the host's edits: a change outside a drag is an
  // edit of its own.
  struct Reports final : EditorReports {
    explicit Reports(Vst3Plugin& plugin) : p(plugin) {}
    void GestureBegan(int row) override;
    void ParameterEdited(int row, int32_t value) override;
    void GestureEnded(int row) override;
    Vst3Plugin& p;
    int gestureRow = -1;
  };
  Reports reports_{*this};
  std::unique_ptr<DirectInstanceLink> link_;  // made anew with the instance
  class Vst3View* view_ = nullptr;            // the attached view, which holds a reference
  // The controller's values, normalised.
  double controllerValue_[kHostParameterCount];
  int program_ = 0;  // the factory preset chosen last
  // The factory presets' settings; the one chosen while active, for the
  // audio thread's next call (-1 none); a program taken while inactive,
  // whose values the processor has not reported yet.
  AssignmentRecord programs_[kFactoryPresetCount];
  std::atomic<int> pendingProgram_{-1};
  std::atomic<bool> reportValues_{false};

  struct Change {
    int32_t frame;
    int parameter;
    int32_t value;
  };
  static constexpr int kMostChanges = 1024;  // in one process call; more are dropped
  Change changes_[kMostChanges];
  int changeCount_ = 0;
};

}  // namespace kv
