/*
 * Presents one equaliser Instance to a VST3 host through four interface tables that lead back to
 * the same Vst3Plugin object. The static functions in Vst3Tables turn the host's self pointer into
 * that object and work on its members. The controller keeps its own normalised values, apart from
 * the instance, so it can answer the host before the audio side has caught up. While active_ is
 * set, states and programs wait for Process, which takes the editor's edits, then a program, then
 * a state, then the host's changes; otherwise they are applied at once.
 */
#include "vst3/Vst3Plugin.h"

#include <travesty/bstream.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "instance/InstanceLimits.h"
#include "instance/RateChange.h"
#include "instance/StateHandOff.h"
#include "vst3/FactoryProgramList.h"
#include "vst3/Vst3Text.h"
#ifndef _WIN32
#include "vst3/Vst3View.h"
#endif

namespace kv {
namespace {

// Holds until SetupProcessing names the host's rate; if that is 48000 too, Rebuild has nothing to
// do.
constexpr uint32_t kFirstRate = 48000;
constexpr v3_speaker_arrangement kStereo = V3_SPEAKER_L | V3_SPEAKER_R;

// The program parameter's id is kHostParameterCount, one past this range, so functions that serve
// it test for it separately.
bool ValidParameter(v3_param_id id) { return id < static_cast<v3_param_id>(kHostParameterCount); }

// Normalised values count the parameter's steps: 0 the first, 1 the last.
int32_t ValueOfNormalised(int i, double x) {
  // With 4 steps, 0.6 becomes 2.4 and rounds to step 2, while 1.7 is clipped to 1 and gives step
  // 4.
  const int32_t steps = StepCount(i);
  return ValueAtStep(i, static_cast<int32_t>(std::lround(std::clamp(x, 0.0, 1.0) * steps)));
}
// The way back goes by step, not by the value itself: step 2 of 4 gives 0.5. A parameter with 0
// steps gives 0 instead of dividing by zero.
double NormalisedOfValue(int i, int32_t v) {
  const int32_t steps = StepCount(i);
  return steps == 0 ? 0.0 : static_cast<double>(StepOfValue(i, v)) / steps;
}

// Reads until the stream returns 0 bytes, since one read may give less than was asked for. The
// text must end before the buffer is full: at length == capacity the read fails without asking
// whether more follows, so a cut text is not taken for a whole one.
bool ReadStream(v3_bstream** stream, uint8_t* out, size_t capacity, size_t& length) {
  length = 0;
  for (;;) {
    if (length == capacity) return false;
    int32_t n = 0;
    const int32_t want = static_cast<int32_t>(std::min<size_t>(capacity - length, 4096));
    if (v3_cpp_obj(stream)->read(stream, out + length, want, &n) != V3_OK || n < 0) return false;
    if (n == 0) return true;
    length += static_cast<size_t>(n);
  }
}

// A write may take fewer bytes than offered, so each round goes on from what was taken: 5000 bytes
// go as 4096 and 904 if both writes are taken whole. A write that takes nothing is a failure, as
// the loop would otherwise not end.
bool WriteStream(v3_bstream** stream, const char* text, size_t length) {
  for (size_t done = 0; done < length;) {
    int32_t n = 0;
    const int32_t want = static_cast<int32_t>(std::min<size_t>(length - done, 4096));
    if (v3_cpp_obj(stream)->write(stream, const_cast<char*>(text + done), want, &n) != V3_OK || n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// Hosts store this id in projects to find the class again, so a changed id cuts those projects off
// from the plugin.
const v3_tuid Vst3Plugin::kClassId = V3_ID(0x4B564551, 0x4B617276, 0x656C6F45, 0x51303031);

// The interfaces' tables.
struct Vst3Tables {
  using P = Vst3Plugin;
  using Component = v3_component_cpp;
  using Processor = v3_audio_processor_cpp;
  using Controller = v3_edit_controller_cpp;
  using Units = v3_unit_information_cpp;

  // plugin base, for the component and the controller alike: one object,
  // set up once.
  static v3_result V3_API Initialize(void*, v3_funknown**) { return V3_OK; }
  // Nothing is freed here: the object lives until Unref drops its last reference.
  static v3_result V3_API Terminate(void*) { return V3_OK; }

  // component
  static v3_result V3_API ControllerClassId(void*, v3_tuid id) {
    // There is no separate controller class. The refusal sends the host to ask this component for
    // the edit controller interface, which Query answers with controller_.
    std::memset(id, 0, sizeof(v3_tuid));
    return V3_NOT_IMPLEMENTED;
  }
  static v3_result V3_API SetIoMode(void*, int32_t) { return V3_NOT_IMPLEMENTED; }
  // One audio bus for input and one for output, and no event buses.
  static int32_t V3_API BusCount(void*, int32_t media, int32_t) { return media == V3_AUDIO ? 1 : 0; }
  static v3_result V3_API BusInfo(void*, int32_t media, int32_t direction, int32_t index, v3_bus_info* info) {
    if (media != V3_AUDIO || index != 0) return V3_INVALID_ARG;
    *info = {};
    info->media_type = V3_AUDIO;
    info->direction = direction;
    info->channel_count = 2;
    CopyText(info->bus_name, direction == V3_INPUT ? "In" : "Out");
    info->bus_type = V3_MAIN;
    info->flags = V3_DEFAULT_ACTIVE;
    return V3_OK;
  }
  static v3_result V3_API RoutingInfo(void*, v3_routing_info*, v3_routing_info*) { return V3_NOT_IMPLEMENTED; }
  // Nothing is stored: Process goes by the buffers it is given, not by which bus was activated.
  static v3_result V3_API ActivateBus(void*, int32_t media, int32_t, int32_t index, v3_bool) {
    return media == V3_AUDIO && index == 0 ? V3_OK : V3_INVALID_ARG;
  }
  // The flag chooses how later calls reach the instance: while it is set, LoadState and
  // SelectProgram leave their work for Process, and GetState leaves the editor's edits to it. The
  // instance is activated before the flag goes up.
  static v3_result V3_API SetActive(void* self, v3_bool on) {
    P& p = P::Of<Component>(self);
    if (on) p.instance_->Activate();
    p.active_ = on != 0;
    return V3_OK;
  }
  static v3_result V3_API SetState(void* self, v3_bstream** stream) {
    uint8_t text[kStateBytes];
    size_t length = 0;
    if (stream == nullptr || !ReadStream(stream, text, sizeof text, length)) return V3_FALSE;
    // LoadState also updates the controller's values and, through the flag, asks the host to read
    // them again.
    return P::Of<Component>(self).LoadState({text, length}, V3_RESTART_PARAM_VALUES_CHANGED) ? V3_OK : V3_FALSE;
  }
  static v3_result V3_API GetState(void* self, v3_bstream** stream) {
    P& p = P::Of<Component>(self);
    // The editor's last edit, while no process call would take it.
    if (!p.active_) p.link_->TakeEdits();
    char text[kStateBytes];
    const size_t length = p.instance_->SaveText(text);
    // A length of 0 counts as a failure, so no empty state is written.
    return stream != nullptr && length > 0 && WriteStream(stream, text, length) ? V3_OK : V3_FALSE;
  }

  // audio processor
  static v3_result V3_API SetArrangements(void*, v3_speaker_arrangement* in, int32_t inCount,
                                          v3_speaker_arrangement* out, int32_t outCount) {
    // The counts are tested first, so the arrays are read only when they hold an entry.
    return inCount == 1 && outCount == 1 && in[0] == kStereo && out[0] == kStereo ? V3_OK : V3_FALSE;
  }
  static v3_result V3_API GetArrangement(void*, int32_t, int32_t index, v3_speaker_arrangement* arrangement) {
    if (index != 0) return V3_INVALID_ARG;
    *arrangement = kStereo;
    return V3_OK;
  }
  // Process reads and writes only the 32-bit float buffers.
  static v3_result V3_API CanProcessSize(void*, int32_t size) { return size == V3_SAMPLE_32 ? V3_OK : V3_FALSE; }
  static uint32_t V3_API Latency(void* self) { return P::Of<Processor>(self).RequestedLatency(); }
  // Rebuild replaces the instance and the link that Process uses, so this must not overlap a
  // process call; VST3 hosts set up processing while the plugin is inactive. A failed rebuild
  // keeps the old instance and rate.
  static v3_result V3_API SetupProcessing(void* self, v3_process_setup* setup) {
    P& p = P::Of<Processor>(self);
    if (setup->symbolic_sample_size != V3_SAMPLE_32 || !RateSupported(setup->sample_rate)) return V3_FALSE;
    return p.Rebuild(static_cast<uint32_t>(std::lround(setup->sample_rate))) ? V3_OK : V3_FALSE;
  }
  static v3_result V3_API SetProcessing(void*, v3_bool) { return V3_OK; }
  static v3_result V3_API Process(void* self, v3_process_data* data) { return P::Of<Processor>(self).Process(*data); }
  static uint32_t V3_API Tail(void*) { return 0; }

  // edit controller
  // The component is this object and took the state already (or will at
  // its next process call): the controller reads the values it gives.
  static v3_result V3_API SetComponentState(void* self, v3_bstream** stream) {
    P& p = P::Of<Controller>(self);
    uint8_t text[kStateBytes];
    size_t length = 0;
    if (stream == nullptr || !ReadStream(stream, text, sizeof text, length)) return V3_FALSE;
    PresetStatus status;
    AssignmentRecord record;
    // Text that gives no record leaves the controller's values as they were.
    if (!RecordOf({text, length}, *p.instance_, record, status)) return V3_FALSE;
    p.ControllerFollows(record, V3_RESTART_PARAM_VALUES_CHANGED);
    return V3_OK;
  }
  // Serves both of the controller's own state calls. Nothing is read or written, as its values
  // come from the component's state.
  static v3_result V3_API NoState(void*, v3_bstream**) { return V3_OK; }
  // The extra one is the program parameter, whose index equals its id, kHostParameterCount.
  static int32_t V3_API ParameterCount(void*) { return kHostParameterCount + 1; }
  static v3_result V3_API ParameterInfo(void*, int32_t index, v3_param_info* info) {
    // Must come before the range check, which would refuse this index.
    if (index == static_cast<int32_t>(kProgramParameter)) {
      ProgramParameterInfo(*info);
      return V3_OK;
    }
    if (index < 0 || index >= kHostParameterCount) return V3_INVALID_ARG;
    const HostParameter& row = HostParameterAt(index);
    *info = {};
    info->param_id = static_cast<v3_param_id>(index);
    CopyText(info->title, row.name);
    CopyText(info->short_title, row.name);
    CopyText(info->units, UnitText(row.unit));
    info->step_count = StepCount(index);
    // The default goes through the same steps as other values, so a host that sets it back gets
    // the default value exactly.
    info->default_normalised_value = NormalisedOfValue(index, DefaultValue(index));
    info->unit_id = 0;
    // The bypass flag lets a host tie its own bypass control to that parameter. Only a Word
    // parameter without a unit is shown as a list.
    info->flags = V3_PARAM_CAN_AUTOMATE | (row.kind == HostParameterKind::Bypass ? V3_PARAM_IS_BYPASS : 0) |
                  (row.unit == ValueUnit::None && row.kind == HostParameterKind::Word ? V3_PARAM_IS_LIST : 0);
    return V3_OK;
  }
  static v3_result V3_API StringForValue(void*, v3_param_id id, double normalised, v3_str_128 out) {
    if (id == kProgramParameter) {
      CopyText(out, ProgramName(ProgramOfNormalised(normalised)));
      return V3_OK;
    }
    if (!ValidParameter(id)) return V3_INVALID_ARG;
    const int i = static_cast<int>(id);
    // Rounding to a step first means the text shown is that of a value the parameter can hold.
    CopyText(out, ValueAsText(i, ValueOfNormalised(i, normalised)).c_str());
    return V3_OK;
  }
  // Narrows the host's UTF-16 text to plain characters for the parsers, taking at most 127 to
  // leave room for the terminator. Text that names no program or value gives V3_FALSE and leaves
  // the output unwritten.
  static v3_result V3_API ValueForString(void*, v3_param_id id, int16_t* text, double* normalised) {
    if ((!ValidParameter(id) && id != kProgramParameter) || text == nullptr) return V3_INVALID_ARG;
    char narrow[128];
    size_t n = 0;
    for (; text[n] != 0 && n < sizeof narrow - 1; ++n) {
      if (text[n] < 0 || text[n] > 0x7E) return V3_FALSE;  // no value's text has other characters
      narrow[n] = static_cast<char>(text[n]);
    }
    narrow[n] = 0;
    if (id == kProgramParameter) {
      const std::optional<int> program = ProgramOfName(narrow);
      if (!program) return V3_FALSE;
      *normalised = NormalisedOfProgram(*program);
      return V3_OK;
    }
    const int i = static_cast<int>(id);
    const std::optional<int32_t> v = ValueOfText(i, narrow);
    if (!v) return V3_FALSE;
    *normalised = NormalisedOfValue(i, *v);
    return V3_OK;
  }
  // For the program parameter the plain value is the program's number. An unknown id gives 0, as
  // the call has no way to return an error.
  static double V3_API ToPlain(void*, v3_param_id id, double normalised) {
    if (id == kProgramParameter) return ProgramOfNormalised(normalised);
    if (!ValidParameter(id)) return 0.0;
    const int i = static_cast<int>(id);
    return PlainValue(i, ValueOfNormalised(i, normalised));
  }
  static double V3_API ToNormalised(void*, v3_param_id id, double plain) {
    if (id == kProgramParameter) return std::isfinite(plain) ? NormalisedOfProgram(static_cast<int>(plain)) : 0.0;
    if (!ValidParameter(id)) return 0.0;
    const int i = static_cast<int>(id);
    const std::optional<int32_t> v = ValueOfPlain(i, plain);
    return v ? NormalisedOfValue(i, *v) : 0.0;
  }
  // Answers from the controller's copy, which may be ahead of the instance until the next process
  // call.
  static double V3_API GetNormalised(void* self, v3_param_id id) {
    const P& p = P::Of<Controller>(self);
    if (id == kProgramParameter) return NormalisedOfProgram(p.program_);
    return ValidParameter(id) ? p.controllerValue_[id] : 0.0;
  }
  static v3_result V3_API SetNormalised(void* self, v3_param_id id, double normalised) {
    P& p = P::Of<Controller>(self);
    // A program value that is not finite falls through to the check below, which refuses it
    // because kProgramParameter is not a valid host parameter.
    if (id == kProgramParameter && std::isfinite(normalised))
      return p.SelectProgram(ProgramOfNormalised(normalised)) ? V3_OK : V3_FALSE;
    if (!ValidParameter(id) || !std::isfinite(normalised)) return V3_INVALID_ARG;
    p.SetControllerValue(static_cast<int>(id), normalised);
    return V3_OK;
  }
  static v3_result V3_API SetHandler(void* self, v3_component_handler** handler) {
    P& p = P::Of<Controller>(self);
    // The new handler is referenced before the old one is released, so passing the same handler
    // again cannot free it in between. Null clears the handler.
    if (handler != nullptr) v3_cpp_obj_ref(handler);
    if (p.handler_ != nullptr) v3_cpp_obj_unref(p.handler_);
    p.handler_ = handler;
    return V3_OK;
  }
  static v3_plugin_view** V3_API CreateView(void* self, const char* name) {
#ifndef _WIN32
    P& p = P::Of<Controller>(self);
    // One view at a time: while view_ is set, a second request gets null, as does a name other
    // than "editor".
    if (name != nullptr && std::strcmp(name, "editor") == 0 && p.view_ == nullptr) return Vst3View::Create(p);
#else
    (void)self;
    (void)name;
#endif
    return nullptr;
  }

  // unit information: the root unit with the factory presets as its
  // program list; no pitch names, no program data from the host.
  static int32_t V3_API UnitCount(void*) { return 1; }
  static v3_result V3_API UnitInfo(void*, int32_t index, v3_unit_info* info) {
    if (index != 0) return V3_INVALID_ARG;
    RootUnitInfo(*info);
    return V3_OK;
  }
  static int32_t V3_API ProgramListCount(void*) { return 1; }
  static v3_result V3_API ProgramListInfo(void*, int32_t index, v3_program_list_info* info) {
    if (index != 0) return V3_INVALID_ARG;
    FactoryProgramListInfo(*info);
    return V3_OK;
  }
  static v3_result V3_API ListedProgramName(void*, int32_t list, int32_t program, v3_str_128 name) {
    // ProgramName gives null outside the list, so this also guards the copy below.
    if (list != kFactoryProgramList || ProgramName(program) == nullptr) return V3_INVALID_ARG;
    CopyText(name, ProgramName(program));
    return V3_OK;
  }
  static v3_result V3_API ProgramInfo(void*, int32_t, int32_t, const char*, v3_str_128) { return V3_FALSE; }
  static v3_result V3_API HasPitchNames(void*, int32_t, int32_t) { return V3_FALSE; }
  static v3_result V3_API PitchName(void*, int32_t, int32_t, int16_t, v3_str_128) { return V3_FALSE; }
  static int32_t V3_API SelectedUnit(void*) { return kRootUnit; }
  static v3_result V3_API SelectUnit(void*, int32_t unit) { return unit == kRootUnit ? V3_OK : V3_INVALID_ARG; }
  // With a single unit, the answer is the same for whatever bus is asked about.
  static v3_result V3_API UnitByBus(void*, int32_t, int32_t, int32_t, int32_t, int32_t* unit) {
    *unit = kRootUnit;
    return V3_OK;
  }
  static v3_result V3_API ProgramData(void*, int32_t, int32_t, v3_bstream**) { return V3_NOT_IMPLEMENTED; }

  // In these four tables functions are matched to the interface by position, so their order must
  // stay that of the travesty structs. Each table has its own QueryInterface, AddRef and Release
  // because self points to a different facet in each.
  static constexpr Component kComponent = {
      {P::QueryInterface<Component>, P::AddRef<Component>, P::Release<Component>},
      {Initialize, Terminate},
      {ControllerClassId, SetIoMode, BusCount, BusInfo, RoutingInfo, ActivateBus, SetActive, SetState, GetState}};
  static constexpr Processor kProcessor = {
      {P::QueryInterface<Processor>, P::AddRef<Processor>, P::Release<Processor>},
      {SetArrangements, GetArrangement, CanProcessSize, Latency, SetupProcessing, SetProcessing, Process, Tail}};
  static constexpr Controller kController = {
      {P::QueryInterface<Controller>, P::AddRef<Controller>, P::Release<Controller>},
      {Initialize, Terminate},
      {SetComponentState, NoState, NoState, ParameterCount, ParameterInfo, StringForValue, ValueForString, ToPlain,
       ToNormalised, GetNormalised, SetNormalised, SetHandler, CreateView}};
  static constexpr Units kUnits = {
      {P::QueryInterface<Units>, P::AddRef<Units>, P::Release<Units>},
      {UnitCount, UnitInfo, ProgramListCount, ProgramListInfo, ListedProgramName, ProgramInfo, HasPitchNames, PitchName,
       SelectedUnit, SelectUnit, UnitByBus, ProgramData}};
};

// Each facet pairs a table with this, which is how a host's pointer leads back to the object. The
// instance and the link are left to Create, which can report a failed allocation.
Vst3Plugin::Vst3Plugin()
    : component_{&Vst3Tables::kComponent, this},
      processor_{&Vst3Tables::kProcessor, this},
      controller_{&Vst3Tables::kController, this},
      units_{&Vst3Tables::kUnits, this} {
  for (int i = 0; i < kHostParameterCount; ++i) controllerValue_[i] = NormalisedOfValue(i, DefaultValue(i));
}

// The order is fixed: the link is built on the instance, so the instance comes first. A failed
// allocation frees what was made so far and returns V3_NOMEM.
v3_result Vst3Plugin::Create(const v3_tuid iid, void** object) {
  *object = nullptr;
  Vst3Plugin* p = new (std::nothrow) Vst3Plugin;
  if (p == nullptr) return V3_NOMEM;
  p->instance_.reset(new (std::nothrow) Instance(kFirstRate));
  if (p->instance_ == nullptr) {
    delete p;
    return V3_NOMEM;
  }
  p->rate_ = kFirstRate;
  // Parsing the presets here lets Process apply a program from its ready record, with no text to
  // parse on the audio thread.
  for (int k = 0; k < kFactoryPresetCount; ++k) {
    char text[kStateBytes];
    const size_t length = FactoryPresetText(k, text);
    PresetStatus status;
    ParsePresetText({reinterpret_cast<const uint8_t*>(text), length}, p->programs_[k], status);
  }
  if (!p->NewLink()) {
    delete p;
    return V3_NOMEM;
  }
  const v3_result result = p->Query(iid, object);
  // When Query finds no such interface it adds no reference, so this call frees the object.
  p->Unref();  // the query's reference is the caller's
  return result;
}

v3_result Vst3Plugin::Query(const v3_tuid iid, void** object) {
  // The base interface is always answered with component_, so a host can compare those pointers to
  // tell whether two interfaces belong to one object. The four facets share one reference count.
  void* facet = nullptr;
  if (v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_plugin_base_iid) ||
      v3_tuid_match(iid, v3_component_iid))
    facet = &component_;
  else if (v3_tuid_match(iid, v3_audio_processor_iid)) facet = &processor_;
  else if (v3_tuid_match(iid, v3_edit_controller_iid)) facet = &controller_;
  else if (v3_tuid_match(iid, v3_unit_information_iid)) facet = &units_;
  *object = facet;
  if (facet == nullptr) return V3_NO_INTERFACE;
  Ref();
  return V3_OK;
}

uint32_t Vst3Plugin::Unref() {
  // The count is kept in a local because members are gone after the delete.
  const uint32_t left = --references_;
  if (left == 0) {
    if (handler_ != nullptr) v3_cpp_obj_unref(handler_);
    delete this;
  }
  return left;
}

// Goes by the controller's value, so a change counts before the audio side takes it. Callers
// compare the result before and after a change to see whether the host must be told.
uint32_t Vst3Plugin::RequestedLatency() const {
  const int i = HostParameterOfWord(hq);
  return ValueOfNormalised(i, controllerValue_[i]) == 1 ? kHqLatencyFrames : 0;
}

// Stores the value rounded to its step: with 4 steps, 0.6 is kept as 0.5. The host is told about
// latency only if this change altered it.
void Vst3Plugin::SetControllerValue(int i, double normalised) {
  const uint32_t latency = RequestedLatency();
  controllerValue_[i] = NormalisedOfValue(i, ValueOfNormalised(i, normalised));
  if (RequestedLatency() != latency) TellHost(V3_RESTART_LATENCY_CHANGED);
}

// The remembered row lets ParameterEdited know that begin_edit was already sent for it.
void Vst3Plugin::Reports::GestureBegan(int row) {
  gestureRow = row;
  if (p.handler_ != nullptr) v3_cpp_obj(p.handler_)->begin_edit(p.handler_, static_cast<v3_param_id>(row));
}

void Vst3Plugin::Reports::ParameterEdited(int row, int32_t value) {
  const double normalised = NormalisedOfValue(row, value);
  // Comes before the handler test, so the controller follows the editor even when no host listens.
  p.SetControllerValue(row, normalised);
  v3_component_handler** const h = p.handler_;
  if (h == nullptr) return;
  const auto id = static_cast<v3_param_id>(row);
  // VST3 wants each perform_edit between begin_edit and end_edit. An edit outside a gesture gets
  // its own pair; one inside uses the gesture's, so a drag reaches the host as one edit.
  const bool alone = row != gestureRow;
  if (alone) v3_cpp_obj(h)->begin_edit(h, id);
  v3_cpp_obj(h)->perform_edit(h, id, normalised);
  if (alone) v3_cpp_obj(h)->end_edit(h, id);
}

// Only the row that owns the gesture clears it; end_edit goes out for the given row either way.
void Vst3Plugin::Reports::GestureEnded(int row) {
  if (gestureRow == row) gestureRow = -1;
  if (p.handler_ != nullptr) v3_cpp_obj(p.handler_)->end_edit(p.handler_, static_cast<v3_param_id>(row));
}

void Vst3Plugin::TellHost(int32_t flags) {
  if (handler_ != nullptr) v3_cpp_obj(handler_)->restart_component(handler_, flags);
}

// Both branches leave the loaded settings in record, from which the controller is updated at the
// end. Text that is refused returns false before that, so the controller's values stay as they
// were. tell holds the restart flags to send to the host, 0 for none.
bool Vst3Plugin::LoadState(std::span<const uint8_t> text, int32_t tell) {
  PresetStatus status;
  AssignmentRecord record;
  if (active_) {
    // The audio thread takes it at its next process call.
    if (!handOff_.Offer(text, *instance_, record, status)) return false;
  } else {
    if (!instance_->RestoreText(text, status)) return false;
    instance_->TakeChangedWords();
    // Read back from the instance, so the controller shows what the instance holds after the
    // restore.
    RecordOf(*instance_, record);
    // It supersedes a program chosen while active that no process call took.
    pendingProgram_.store(-1, std::memory_order_release);
  }
  ControllerFollows(record, tell);
  return true;
}

bool Vst3Plugin::SelectProgram(int program) {
  // Guards the index into programs_ here and later in Process.
  if (program < 0 || program >= kFactoryPresetCount) return false;
  // Hosts choose a program holding their processing lock, which a call
  // back to reread every value takes again (Ardour 7 waits for ever): the
  // processor reports the values when it takes the program instead.
  if (active_) {
    // Only the number crosses to the audio thread. A second choice before the next process call
    // replaces the first.
    pendingProgram_.store(program, std::memory_order_release);
    // With 0 the host is called back only if the latency changed.
    ControllerFollows(programs_[program], 0);
  } else {
    char text[kStateBytes];
    const size_t length = FactoryPresetText(program, text);
    if (length == 0 || !LoadState({reinterpret_cast<const uint8_t*>(text), length}, 0)) return false;
    // Makes the next process call send the new values to the host through its output changes.
    reportValues_.store(true, std::memory_order_release);
  }
  // Set only after success, so GetNormalised does not name a program that failed to load.
  program_ = program;
  return true;
}

void Vst3Plugin::ControllerFollows(const AssignmentRecord& record, int32_t tell) {
  // Must be read before the loop overwrites the values it depends on.
  const uint32_t latency = RequestedLatency();
  for (int i = 0; i < kHostParameterCount; ++i)
    controllerValue_[i] = NormalisedOfValue(i, ParameterValueIn(record, *instance_, i));
  // Both reasons go out in one call, so the host restarts once.
  const int32_t flags = tell | (RequestedLatency() != latency ? V3_RESTART_LATENCY_CHANGED : 0);
  if (flags != 0) TellHost(flags);
}

bool Vst3Plugin::NewLink() {
  link_.reset(new (std::nothrow) DirectInstanceLink(*instance_, &reports_));
  return link_ != nullptr;
}

// Everything new is built before anything old is touched, so a failed allocation returns false
// with the old instance, link and rate still in use.
bool Vst3Plugin::Rebuild(uint32_t rate) {
  if (rate == rate_) return true;
  // The editor's last edits move with the settings.
  link_->TakeEdits();
  std::unique_ptr<Instance> moved = InstanceAtRate(*instance_, rate);
  if (moved == nullptr) return false;
  std::unique_ptr<DirectInstanceLink> link(new (std::nothrow) DirectInstanceLink(*moved, &reports_));
  if (link == nullptr) return false;
#ifndef _WIN32
  // The editor follows: it shows the new instance at its rate.
  if (view_ != nullptr) view_->CloseEditor();
#endif
  // The old link was built on the old instance, so it is replaced first, while that instance still
  // exists.
  link_ = std::move(link);
  instance_ = std::move(moved);
  rate_ = rate;
#ifndef _WIN32
  // Opened only now, when link_, instance_ and rate_ all belong to the new rate.
  if (view_ != nullptr) view_->OpenEditor();
#endif
  return true;
}

// Gathers the host's queues, one for each parameter, into the single list changes_, sorted by
// frame, which Process then walks once.
void Vst3Plugin::TakeChanges(v3_param_changes** changes) {
  changeCount_ = 0;
  if (changes == nullptr) return;
  const int32_t queues = v3_cpp_obj(changes)->get_param_count(changes);
  for (int32_t q = 0; q < queues; ++q) {
    v3_param_value_queue** queue = v3_cpp_obj(changes)->get_param_data(changes, q);
    if (queue == nullptr) continue;
    const v3_param_id id = v3_cpp_obj(queue)->get_param_id(queue);
    // A program change was loaded when the controller took it.
    if (!ValidParameter(id)) continue;
    const int32_t points = v3_cpp_obj(queue)->get_point_count(queue);
    // The second test keeps the list within its fixed size; points after that are not read.
    for (int32_t k = 0; k < points && changeCount_ < kMostChanges; ++k) {
      int32_t frame = 0;
      double value = 0;
      // clamp lets a NaN through and lround has no defined result for it, so such points are
      // dropped here.
      if (v3_cpp_obj(queue)->get_point(queue, k, &frame, &value) != V3_OK || !std::isfinite(value)) continue;
      const int i = static_cast<int>(id);
      // In frame order; a queue's points come in order, so each goes after
      // every change at its frame or before.
      int at = changeCount_;
      // An insertion step: with changes at frames 0 and 64 held, a point at 32 moves the 64 up and
      // takes its place. Testing > and not >= keeps changes at the same frame in the order they
      // were read.
      while (at > 0 && changes_[at - 1].frame > frame) {
        changes_[at] = changes_[at - 1];
        --at;
      }
      // A negative frame counts as the start of the block.
      changes_[at] = {std::max(frame, 0), i, ValueOfNormalised(i, value)};
      ++changeCount_;
    }
  }
}

// Sends the instance's values as one point each at frame 0. A parameter for which the host gives
// no queue is skipped.
void Vst3Plugin::ReportValues(v3_param_changes** changes) {
  if (changes == nullptr) return;
  for (int i = 0; i < kHostParameterCount; ++i) {
    if (HostParameterAt(i).kind == HostParameterKind::Dither) continue;  // no preset holds it
    v3_param_id id = static_cast<v3_param_id>(i);
    int32_t index = 0;
    v3_param_value_queue** queue = v3_cpp_obj(changes)->add_param_data(changes, &id, &index);
    if (queue != nullptr)
      v3_cpp_obj(queue)->add_point(queue, 0, NormalisedOfValue(i, instance_->ParameterValue(i)), &index);
  }
}

// Settings are brought up to date first, later sources overriding earlier ones, and only then is
// the audio run.
v3_result Vst3Plugin::Process(v3_process_data& data) {
  link_->TakeEdits();
  // A program, then a state set after it: hosts reopening a project choose
  // the program they last saw before they set the state, which stands.
  const int program = pendingProgram_.exchange(-1, std::memory_order_acq_rel);
  if (program >= 0) SetRecordInto(programs_[program], *instance_);
  if (handOff_.SetInto(*instance_)) reportValues_.store(false, std::memory_order_relaxed);
  // The host's changes in the call that takes a program were made before
  // it knew the program's values (Ardour sends every value it holds at the
  // first call): the program stands, and the host hears its values.
  if (program >= 0 || reportValues_.exchange(false, std::memory_order_acq_rel)) {
    // Leaves the host's changes unread in this call; the loop below then runs the block in one
    // piece.
    changeCount_ = 0;
    ReportValues(data.output_params);
  } else {
    TakeChanges(data.input_params);
  }
  const uint32_t frames = data.nframes > 0 ? static_cast<uint32_t>(data.nframes) : 0;
  // Hosts may call without audio just to pass parameter changes. Then nothing is rendered, but the
  // loop below still applies them.
  const bool audio = data.num_input_buses >= 1 && data.num_output_buses >= 1 && data.inputs[0].num_channels >= 2 &&
                     data.outputs[0].num_channels >= 2 && data.inputs[0].channel_buffers_32 != nullptr &&
                     data.outputs[0].channel_buffers_32 != nullptr;
  // The frames before each change, then the change; the frames after the last.
  uint32_t done = 0;
  // For 256 frames with changes at 64 and 200, it renders 0 to 64, 64 to 200 and 200 to 256,
  // setting a parameter after each of the first two. The extra round, at c == changeCount_,
  // renders the rest.
  for (int c = 0; c <= changeCount_; ++c) {
    // Clamping to at least done keeps until - done from wrapping below zero, and to at most frames
    // keeps a late change inside the buffers.
    const uint32_t until =
        c < changeCount_ ? std::clamp(static_cast<uint32_t>(changes_[c].frame), done, frames) : frames;
    if (audio && until > done) {
      float** in = data.inputs[0].channel_buffers_32;
      float** out = data.outputs[0].channel_buffers_32;
      instance_->Process(in[0] + done, in[1] + done, out[0] + done, out[1] + done, until - done);
    }
    done = until;
    // Applied even when no frames came before it, so two changes at one frame both take effect,
    // the later one last.
    if (c < changeCount_) instance_->SetParameter(changes_[c].parameter, changes_[c].value);
  }
  // A set bit would tell the host that a channel is silent and may be skipped.
  if (audio) data.outputs[0].channel_silence_bitset = 0;
  return V3_OK;
}

}  // namespace kv
