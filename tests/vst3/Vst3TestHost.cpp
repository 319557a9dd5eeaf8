// A small VST3 host that checks the built plug-in as a host would meet it:
//   vst3_test_host PLUGIN REFERENCES [FACTORY_PRESETS]
// PLUGIN is the library inside the bundle's Contents folder, FACTORY_PRESETS
// the folder of the factory presets' .kvt files as the module writes them.
// - the module's entry calls, the factory and its one effect class, which
//   is its own edit controller, with one stereo bus each way;
// - one parameter per LV2 control input, in port order, named, ranged and
//   defaulted as the LV2 bundle describes that port (bypass flagged as
//   VST3's bypass where LV2 has the inverted `enabled`), a step per value,
//   and every value shown as the editor's text and read back from it;
// - each format case processed in blocks of 480 frames, the later words
//   sent as parameter changes at their frame, equal bit for bit to the LV2
//   plug-in's rendering in REFERENCES;
// - the state saved, set into a new instance and its controller and saved
//   again unchanged, a damaged state refused with nothing changed, a state
//   set while processing taken at the next process call;
// - latency 67 with high quality on, 0 off, and the host told when it
//   changes;
// - the factory presets as the root unit's program list, each chosen
//   through the program-change parameter setting the words of its .kvt
//   file and reported to the host as output changes, a state set after a
//   program standing;
// - values, texts and states on the main thread while the audio thread
//   processes (on Linux, and under ThreadSanitizer);
// - no process call allocates (seen on Linux).
//   vst3_test_host PLUGIN --editor (on Linux, under xvfb-run)
// - the controller's editor view embedded in a host window, driven by the
//   frame's run loop, attached and removed again and again, two at once; a
//   drag in it reaches the host as begin, performed edits and end, and its
//   picture shows the instance's settings.
#include <travesty/audio_processor.h>
#include <travesty/base.h>
#include <travesty/bstream.h>
#include <travesty/component.h>
#include <travesty/edit_controller.h>
#include <travesty/factory.h>
#include <travesty/unit.h>
#include <travesty/view.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#ifndef _WIN32
#include <poll.h>

#include <chrono>
#include <thread>

#include "tests/formats/X11HostWindow.h"
#endif

#include "instance/HostParameters.h"
#include "lv2/Presets.h"
#include "params/ParamBlock.h"
#include "params/ParamTable.h"
#include "settings/PresetText.h"
#include "tests/fixtures/Allocations.h"
#include "tests/formats/FormatCases.h"
#include "tests/formats/HostChecks.h"
#include "tests/formats/PluginLibrary.h"

namespace kv::test {
namespace {

constexpr int32_t kBlock = 480;

std::string Narrow(const int16_t* text) {
  std::string s;
  for (; *text != 0; ++text) s += static_cast<char>(*text);
  return s;
}

// The host's objects: each starts with its table, as the interfaces have it.
v3_result V3_API NoInterface(void*, const v3_tuid, void** object) {
  *object = nullptr;
  return V3_NO_INTERFACE;
}
uint32_t V3_API One(void*) { return 1; }

// A memory stream that moves few bytes at a time, as streams may.
struct Stream {
  struct Table : v3_funknown {
    v3_bstream stream;
  };
  static v3_result V3_API Read(void* self, void* buffer, int32_t size, int32_t* done) {
    Stream& s = *static_cast<Stream*>(self);
    const size_t n = std::min<size_t>({static_cast<size_t>(size), s.bytes.size() - s.at, 77});
    std::memcpy(buffer, s.bytes.data() + s.at, n);
    s.at += n;
    *done = static_cast<int32_t>(n);
    return V3_OK;
  }
  static v3_result V3_API Write(void* self, void* buffer, int32_t size, int32_t* done) {
    Stream& s = *static_cast<Stream*>(self);
    const int32_t n = std::min(size, 100);
    s.bytes.append(static_cast<const char*>(buffer), static_cast<size_t>(n));
    *done = n;
    return V3_OK;
  }
  static v3_result V3_API Seek(void*, int64_t, int32_t, int64_t*) { return V3_NOT_IMPLEMENTED; }
  static v3_result V3_API Tell(void* self, int64_t* at) {
    *at = static_cast<int64_t>(static_cast<Stream*>(self)->at);
    return V3_OK;
  }
  static constexpr Table kTable = {{NoInterface, One, One}, {Read, Write, Seek, Tell}};

  const Table* table = &kTable;
  std::string bytes;
  size_t at = 0;
  v3_bstream** Interface() {
    at = 0;
    return reinterpret_cast<v3_bstream**>(this);
  }
};

// What the plug-in told the host; its edits as "+row" a begin, "row" a
// value, "-row" an end, and the values.
struct Handler {
  struct Table : v3_funknown {
    v3_component_handler handler;
  };
  static v3_result V3_API Begin(void* self, v3_param_id id) {
    static_cast<Handler*>(self)->edits.push_back("+" + std::string(Symbol(static_cast<int>(id))));
    return V3_OK;
  }
  static v3_result V3_API Perform(void* self, v3_param_id id, double value) {
    static_cast<Handler*>(self)->edits.push_back(Symbol(static_cast<int>(id)));
    static_cast<Handler*>(self)->values.push_back(value);
    return V3_OK;
  }
  static v3_result V3_API End(void* self, v3_param_id id) {
    static_cast<Handler*>(self)->edits.push_back("-" + std::string(Symbol(static_cast<int>(id))));
    return V3_OK;
  }
  static v3_result V3_API Restart(void* self, int32_t flags) {
    static_cast<Handler*>(self)->restarts.push_back(flags);
    return V3_OK;
  }
  static constexpr Table kTable = {{NoInterface, One, One}, {Begin, Perform, End, Restart}};

  const Table* table = &kTable;
  std::vector<int32_t> restarts;
  std::vector<std::string> edits;
  std::vector<double> values;
  bool Told(int32_t flag) const {
    return std::any_of(restarts.begin(), restarts.end(), [flag](int32_t f) { return (f & flag) != 0; });
  }
};

// One parameter's points in a block.
struct Queue {
  struct Table : v3_funknown {
    v3_param_value_queue queue;
  };
  static v3_param_id V3_API Id(void* self) { return static_cast<Queue*>(self)->id; }
  static int32_t V3_API Count(void* self) { return static_cast<int32_t>(static_cast<Queue*>(self)->points.size()); }
  static v3_result V3_API Point(void* self, int32_t i, int32_t* frame, double* value) {
    const auto& p = static_cast<Queue*>(self)->points[static_cast<size_t>(i)];
    *frame = p.first;
    *value = p.second;
    return V3_OK;
  }
  static v3_result V3_API Add(void* self, int32_t frame, double value, int32_t* index) {
    auto& points = static_cast<Queue*>(self)->points;
    *index = static_cast<int32_t>(points.size());
    points.emplace_back(frame, value);
    return V3_OK;
  }
  static constexpr Table kTable = {{NoInterface, One, One}, {Id, Count, Point, Add}};

  const Table* table = &kTable;
  v3_param_id id = 0;
  std::vector<std::pair<int32_t, double>> points;
};

struct Changes {
  struct Table : v3_funknown {
    v3_param_changes changes;
  };
  static int32_t V3_API Count(void* self) { return static_cast<int32_t>(static_cast<Changes*>(self)->queues.size()); }
  static v3_param_value_queue** V3_API Data(void* self, int32_t i) {
    return reinterpret_cast<v3_param_value_queue**>(&static_cast<Changes*>(self)->queues[static_cast<size_t>(i)]);
  }
  // The plug-in's output changes: a queue per host parameter made before
  // the process call, so that the call allocates nothing of the host's.
  static v3_param_value_queue** V3_API AddData(void* self, v3_param_id* id, int32_t* index) {
    auto& queues = static_cast<Changes*>(self)->queues;
    for (size_t q = 0; q < queues.size(); ++q)
      if (queues[q].id == *id) {
        *index = static_cast<int32_t>(q);
        return reinterpret_cast<v3_param_value_queue**>(&queues[q]);
      }
    return nullptr;
  }
  static constexpr Table kTable = {{NoInterface, One, One}, {Count, Data, AddData}};

  const Table* table = &kTable;
  std::vector<Queue> queues;
  static Changes ForOutput() {
    Changes out;
    out.queues.resize(kHostParameterCount);
    for (int i = 0; i < kHostParameterCount; ++i) {
      out.queues[static_cast<size_t>(i)].id = static_cast<v3_param_id>(i);
      out.queues[static_cast<size_t>(i)].points.reserve(4);
    }
    return out;
  }
  void Add(int i, int32_t frame, double normalised) {
    for (Queue& q : queues)
      if (q.id == static_cast<v3_param_id>(i)) {
        q.points.emplace_back(frame, normalised);
        return;
      }
    queues.push_back({});
    queues.back().id = static_cast<v3_param_id>(i);
    queues.back().points.emplace_back(frame, normalised);
  }
};

double Normalised(int i, int32_t v) { return StepCount(i) == 0 ? 0.0 : double(StepOfValue(i, v)) / StepCount(i); }

class Host {
 public:
  explicit Host(v3_plugin_factory** factory, const v3_tuid classId) {
    void* object = nullptr;
    if (!CHECK(v3_cpp_obj(factory)->create_instance(factory, classId, v3_component_iid, &object) == V3_OK)) return;
    component = static_cast<v3_component**>(object);
    CHECK(v3_cpp_obj_initialize(component, nullptr) == V3_OK);
    v3_tuid controllerClass;
    CHECK(v3_cpp_obj(component)->get_controller_class_id(component, controllerClass) != V3_OK);
    ready = CHECK(v3_cpp_obj_query_interface(component, v3_audio_processor_iid, &processor) == V3_OK) &&
            CHECK(v3_cpp_obj_query_interface(component, v3_edit_controller_iid, &controller) == V3_OK);
    if (!ready) return;
    CHECK(
        v3_cpp_obj(controller)->set_component_handler(controller, reinterpret_cast<v3_component_handler**>(&handler)) ==
        V3_OK);
  }
  ~Host() {
    if (controller != nullptr) {
      v3_cpp_obj(controller)->set_component_handler(controller, nullptr);
      v3_cpp_obj_unref(controller);
    }
    if (processor != nullptr) v3_cpp_obj_unref(processor);
    if (component != nullptr) {
      v3_cpp_obj_terminate(component);
      CHECK(v3_cpp_obj_unref(component) == 0);
    }
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  bool Activate(double rate = kCaseRate) {
    v3_process_setup setup{V3_REALTIME, V3_SAMPLE_32, kBlock, rate};
    v3_speaker_arrangement stereo = V3_SPEAKER_L | V3_SPEAKER_R, in = stereo, out = stereo;
    return CHECK(v3_cpp_obj(processor)->set_bus_arrangements(processor, &in, 1, &out, 1) == V3_OK) &&
           CHECK(v3_cpp_obj(processor)->setup_processing(processor, &setup) == V3_OK) &&
           CHECK(v3_cpp_obj(component)->set_active(component, 1) == V3_OK) &&
           CHECK(v3_cpp_obj(processor)->set_processing(processor, 1) == V3_OK);
  }
  void Deactivate() {
    v3_cpp_obj(processor)->set_processing(processor, 0);
    v3_cpp_obj(component)->set_active(component, 0);
  }
  // Words for the controller at once, and for the processor at `frame`.
  void SetWords(const char* words, int32_t frame, std::vector<std::pair<int32_t, std::pair<int, double>>>& due) {
    for (const auto& [p, v] : CaseWords(words)) {
      const int i = HostParameterOfWord(p);
      v3_cpp_obj(controller)->set_parameter_normalised(controller, static_cast<v3_param_id>(i), Normalised(i, v));
      due.push_back({frame, {i, Normalised(i, v)}});
    }
  }
  // `reported`, if given, gets the plug-in's output changes.
  void Process(const StereoSignal& in, StereoSignal& out,
               const std::vector<std::pair<int32_t, std::pair<int, double>>>& due, Changes* reported = nullptr) {
    out = in;
    const int32_t frames = static_cast<int32_t>(in.left.size());
    for (int32_t done = 0; done < frames; done += kBlock) {
      const int32_t n = std::min(kBlock, frames - done);
      Changes changes;
      for (const auto& [frame, change] : due)
        if (frame >= done && frame < done + n) changes.Add(change.first, frame - done, change.second);
      float* inChannels[2] = {const_cast<float*>(in.left.data()) + done, const_cast<float*>(in.right.data()) + done};
      float* outChannels[2] = {out.left.data() + done, out.right.data() + done};
      v3_audio_bus_buffers input{}, output{};
      input.num_channels = output.num_channels = 2;
      input.channel_buffers_32 = inChannels;
      output.channel_buffers_32 = outChannels;
      v3_process_data data{};
      data.process_mode = V3_REALTIME;
      data.symbolic_sample_size = V3_SAMPLE_32;
      data.nframes = n;
      data.num_input_buses = data.num_output_buses = 1;
      data.inputs = &input;
      data.outputs = &output;
      data.input_params = reinterpret_cast<v3_param_changes**>(&changes);
      data.output_params = reinterpret_cast<v3_param_changes**>(reported);
      CountAllocations(true);
      const v3_result result = v3_cpp_obj(processor)->process(processor, &data);
      CountAllocations(false);
      CHECK(result == V3_OK);
    }
  }
  double Value(int i) {
    return v3_cpp_obj(controller)->get_parameter_normalised(controller, static_cast<v3_param_id>(i));
  }
  std::string Save() {
    Stream s;
    CHECK(v3_cpp_obj(component)->get_state(component, s.Interface()) == V3_OK);
    return s.bytes;
  }
  // The state to the component and then its controller, as hosts do.
  bool Load(const std::string& bytes) {
    Stream s;
    s.bytes = bytes;
    if (v3_cpp_obj(component)->set_state(component, s.Interface()) != V3_OK) return false;
    return v3_cpp_obj(controller)->set_component_state(controller, s.Interface()) == V3_OK;
  }

  Handler handler;
  v3_component** component = nullptr;
  v3_audio_processor** processor = nullptr;
  v3_edit_controller** controller = nullptr;
  bool ready = false;
};

void CheckBuses(Host& host) {
  for (int32_t direction : {V3_INPUT, V3_OUTPUT}) {
    CHECK(v3_cpp_obj(host.component)->get_bus_count(host.component, V3_AUDIO, direction) == 1);
    CHECK(v3_cpp_obj(host.component)->get_bus_count(host.component, V3_EVENT, direction) == 0);
    v3_bus_info info{};
    if (CHECK(v3_cpp_obj(host.component)->get_bus_info(host.component, V3_AUDIO, direction, 0, &info) == V3_OK))
      CHECK(info.channel_count == 2 && info.bus_type == V3_MAIN);
    v3_speaker_arrangement arrangement = 0;
    CHECK(v3_cpp_obj(host.processor)->get_bus_arrangement(host.processor, direction, 0, &arrangement) == V3_OK);
    CHECK(arrangement == (V3_SPEAKER_L | V3_SPEAKER_R));
  }
  v3_speaker_arrangement mono = V3_SPEAKER_M;
  CHECK(v3_cpp_obj(host.processor)->set_bus_arrangements(host.processor, &mono, 1, &mono, 1) != V3_OK);
  CHECK(v3_cpp_obj(host.processor)->can_process_sample_size(host.processor, V3_SAMPLE_32) == V3_OK);
  CHECK(v3_cpp_obj(host.processor)->can_process_sample_size(host.processor, V3_SAMPLE_64) != V3_OK);
}

void CheckParameters(Host& host, const std::vector<Lv2Control>& lv2) {
  v3_edit_controller** c = host.controller;
  // The LV2 controls, and after them the program change.
  if (!CHECK(lv2.size() == kHostParameterCount) ||
      !CHECK(v3_cpp_obj(c)->get_parameter_count(c) == static_cast<int32_t>(lv2.size()) + 1))
    return;
  for (int i = 0; i < kHostParameterCount; ++i) {
    v3_param_info info{};
    if (!CHECK(v3_cpp_obj(c)->get_parameter_info(c, i, &info) == V3_OK) ||
        !CHECK(info.param_id == static_cast<v3_param_id>(i)))
      continue;
    const v3_param_id id = info.param_id;
    const Lv2Control& port = lv2[static_cast<size_t>(i)];
    const auto plain = [&](double normalised) {
      return static_cast<float>(v3_cpp_obj(c)->normalised_parameter_to_plain(c, id, normalised));
    };
    CHECK(info.step_count == StepCount(i));
    CHECK((info.flags & V3_PARAM_CAN_AUTOMATE) != 0);
    CHECK(host.Value(i) == info.default_normalised_value);
    const std::string title = Narrow(info.title);
    if (HostParameterAt(i).kind == HostParameterKind::Bypass) {
      CHECK((info.flags & V3_PARAM_IS_BYPASS) != 0);
      CHECK(port.name == "Enabled" && port.defaultValue == 1.0f);
      CHECK(plain(0.0) == 0.0f && plain(1.0) == 1.0f && info.default_normalised_value == 0.0);
    } else {
      if (!CHECK(title == port.name)) std::printf("  %s, LV2 %s\n", title.c_str(), port.name.c_str());
      CHECK((info.flags & V3_PARAM_IS_BYPASS) == 0);
      CHECK(std::min(plain(0.0), plain(1.0)) == port.minimum && std::max(plain(0.0), plain(1.0)) == port.maximum);
      CHECK(plain(info.default_normalised_value) == port.defaultValue);
    }
    CHECK(Narrow(info.units) == UnitText(HostParameterAt(i).unit));
    // Every step shows the editor's text, the text names the step again,
    // and its plain value leads back to it.
    int faults = 0;
    for (int32_t step = 0; step <= StepCount(i); ++step) {
      const int32_t v = ValueAtStep(i, step);
      const double normalised = Normalised(i, v);
      v3_str_128 text{};
      double back = -1;
      if (v3_cpp_obj(c)->get_parameter_string_for_value(c, id, normalised, text) != V3_OK ||
          Narrow(text) != ValueAsText(i, v) ||
          v3_cpp_obj(c)->get_parameter_value_for_string(c, id, text, &back) != V3_OK || back != normalised ||
          v3_cpp_obj(c)->plain_parameter_to_normalised(c, id, PlainValue(i, v)) != normalised ||
          v3_cpp_obj(c)->normalised_parameter_to_plain(c, id, normalised) != PlainValue(i, v))
        ++faults;
    }
    if (!CHECK(faults == 0))
      std::printf("  %d steps of %s show another text or lead elsewhere\n", faults, title.c_str());
    v3_str_128 nonsense{};
    for (int k = 0; k < 5; ++k) nonsense[k] = static_cast<int16_t>("junk!"[k]);
    double ignored = 0;
    CHECK(v3_cpp_obj(c)->get_parameter_value_for_string(c, id, nonsense, &ignored) != V3_OK);
  }
  v3_param_info past{};
  CHECK(v3_cpp_obj(c)->get_parameter_info(c, kHostParameterCount + 1, &past) != V3_OK);
}

void CheckCase(v3_plugin_factory** factory, const v3_tuid classId, const FormatCase& c, const StereoSignal& input,
               const std::string& references) {
  Host host(factory, classId);
  if (!host.ready) return;
  std::vector<std::pair<int32_t, std::pair<int, double>>> due;
  host.SetWords(c.words, 0, due);
  const uint32_t latencyBefore = v3_cpp_obj(host.processor)->get_latency_samples(host.processor);
  if (!host.Activate()) return;
  host.SetWords(c.laterWords, static_cast<int32_t>(c.laterFrame), due);
  StereoSignal out, expected;
  host.Process(input, out, due);
  if (!CHECK(ReadRendering(ReferencePath(references, c), expected))) return;
  CHECK(SameAsLv2(c.name, out, expected));
  const bool hqOn = host.Value(HostParameterOfWord(hq)) == 1.0;
  CHECK(v3_cpp_obj(host.processor)->get_latency_samples(host.processor) == (hqOn ? 67u : 0u));
  // The controller tells the host whenever the quality it holds changes
  // the latency: the first words from the default, or the later ones.
  const int quality = HostParameterOfWord(hq);
  const uint32_t latencyAtFirst = DefaultValue(quality) == 1 ? 67u : 0u;
  const bool qualityChanged = std::string(c.laterWords).find("hq=") != std::string::npos;
  CHECK(host.handler.Told(V3_RESTART_LATENCY_CHANGED) == (qualityChanged || latencyBefore != latencyAtFirst));
}

void CheckState(v3_plugin_factory** factory, const v3_tuid classId, const StereoSignal& input) {
  Host a(factory, classId), b(factory, classId);
  if (!a.ready || !b.ready) return;
  std::vector<std::pair<int32_t, std::pair<int, double>>> due;
  // High quality off, which is not where a new instance at 48 kHz starts.
  a.SetWords("b3Mode=S b3Freq=1k2 b3Gain=-6.00 b6Type=shelf trim=1.50 hq=off bypass=on", 0, due);
  StereoSignal outA, outB,
      first{{input.left.begin(), input.left.begin() + kBlock}, {input.right.begin(), input.right.begin() + kBlock}};
  if (!a.Activate()) return;
  a.Process(first, outA, due);
  const std::string saved = a.Save();
  CHECK(saved.rfind("KARVELO EQUALIZER PRESET", 0) == 0);
  CHECK(b.Load(saved));
  CHECK(b.handler.Told(V3_RESTART_PARAM_VALUES_CHANGED) && b.handler.Told(V3_RESTART_LATENCY_CHANGED));
  for (int i = 0; i < kHostParameterCount; ++i) CHECK(a.Value(i) == b.Value(i));
  CHECK(b.Save() == saved);
  CHECK(v3_cpp_obj(b.processor)->get_latency_samples(b.processor) == 0u);
  // Both sound the same from here on.
  a.Deactivate();
  CHECK(a.Activate() && b.Activate());
  a.Process(input, outA, {});
  b.Process(input, outB, {});
  CHECK(FirstDifference(outA, outB) < 0);
  // Damaged: cut short, or not the plug-in's at all. Nothing changes.
  a.Deactivate();
  CHECK(!a.Load(saved.substr(0, saved.size() / 2)));
  CHECK(!a.Load("hello"));
  CHECK(!a.Load(std::string(100000, 'x')));
  CHECK(a.Save() == saved);

  // Set while processing, the state waits for the next process call; the
  // controller shows it at once.
  Host c(factory, classId);
  if (!c.ready || !c.Activate()) return;
  StereoSignal outC;
  c.Process(first, outC, {});
  CHECK(c.Load(saved));
  for (int i = 0; i < kHostParameterCount; ++i) CHECK(a.Value(i) == c.Value(i));
  c.Process(first, outC, {});
  CHECK(c.Save() == saved);

  // Set up for another rate, the plug-in keeps every value, dither too.
  Host d(factory, classId);
  if (!d.ready) return;
  std::vector<std::pair<int32_t, std::pair<int, double>>> words;
  d.SetWords("b3Mode=S b3Gain=-6.00 hq=on", 0, words);
  words.push_back({0, {DitherParameter(), 1.0}});
  if (!d.Activate()) return;
  d.Process(first, outC, words);
  const std::string before = d.Save();
  d.Deactivate();
  CHECK(d.Activate(96000));
  CHECK(d.Save() == before);
  CHECK(v3_cpp_obj(d.processor)->get_latency_samples(d.processor) == 67u);
  // Dither came along: the output is requantised to 24-bit steps.
  d.Process(first, outC, {});
  bool onSteps = true;
  for (float x : outC.left) onSteps = onSteps && std::nearbyint(x * 8388608.0) == x * 8388608.0;
  CHECK(onSteps);
}

// The settings a text gives over the defaults; false when it is refused.
bool ParseText(const std::string& text, AssignmentRecord& record) {
  PresetStatus status;
  return ParsePresetText({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, record, status);
}

// The words of two records: bypass, quality, A/B and both memories.
bool SameWords(const AssignmentRecord& a, const AssignmentRecord& b) {
  return a.bypass == b.bypass && a.hq == b.hq && a.abSelect == b.abSelect &&
         std::equal(a.memoryA + kFirstMemoryWord, a.memoryA + kLastMemoryWord + 1, b.memoryA + kFirstMemoryWord) &&
         std::equal(a.memoryB + kFirstMemoryWord, a.memoryB + kLastMemoryWord + 1, b.memoryB + kFirstMemoryWord);
}

// The factory presets as a host finds and chooses them: the root unit's one
// program list, named as the presets, and the program-change parameter on
// that unit. Each program chosen as hosts do (the controller at once, the
// processor at its next call) gives the state the words of the preset's
// .kvt file and the controller its values, from the defaults or from
// another preset, active or not.
void CheckPrograms(v3_plugin_factory** factory, const v3_tuid classId, const std::string& folder,
                   const StereoSignal& input) {
  Host host(factory, classId);
  if (!host.ready) return;
  v3_unit_information** units = nullptr;
  if (!CHECK(v3_cpp_obj_query_interface(host.component, v3_unit_information_iid, &units) == V3_OK)) return;
  const auto& u = *v3_cpp_obj(units);
  v3_unit_info unit{};
  v3_program_list_info list{};
  CHECK(u.get_unit_count(units) == 1 && u.get_unit_info(units, 0, &unit) == V3_OK);
  CHECK(unit.id == 0 && unit.parent_unit_id == -1);
  CHECK(u.get_program_list_count(units) == 1 && u.get_program_list_info(units, 0, &list) == V3_OK);
  CHECK(list.id == unit.program_list_id && list.programCount == static_cast<int32_t>(std::size(kBundledPresets)));
  v3_edit_controller** c = host.controller;
  int programChanges = 0;
  v3_param_info program{};
  for (int32_t i = 0; i < v3_cpp_obj(c)->get_parameter_count(c); ++i) {
    v3_param_info info{};
    if (v3_cpp_obj(c)->get_parameter_info(c, i, &info) == V3_OK && (info.flags & V3_PARAM_PROGRAM_CHANGE) != 0) {
      program = info;
      ++programChanges;
    }
  }
  if (!CHECK(programChanges == 1)) return;
  CHECK(program.unit_id == unit.id && program.step_count == list.programCount - 1);
  CHECK((program.flags & V3_PARAM_CAN_AUTOMATE) == 0);

  const StereoSignal block{{input.left.begin(), input.left.begin() + kBlock},
                           {input.right.begin(), input.right.begin() + kBlock}};
  StereoSignal out;
  const bool haveFiles = std::ifstream(folder + "/" + kBundledPresets[0].id + ".kvt").good();
  if (!haveFiles)
    std::printf("  no factory preset files in \"%s\" (./kv build writes them): the programs' words go unchecked\n",
                folder.c_str());
  // Each program twice, inactive at first, then active and in reverse so
  // that each follows another.
  const int32_t count = list.programCount;
  for (int32_t round = 0; round < 2 * count; ++round) {
    const int32_t k = round < count ? round : 2 * count - 1 - round;
    const BundledPreset& preset = kBundledPresets[k];
    const double normalised = double(k) / (count - 1);
    v3_str_128 name{}, shown{};
    CHECK(u.get_program_name(units, list.id, k, name) == V3_OK && Narrow(name) == preset.label);
    CHECK(v3_cpp_obj(c)->get_parameter_string_for_value(c, program.param_id, normalised, shown) == V3_OK &&
          Narrow(shown) == preset.label);
    if (round == count && !host.Activate()) break;
    if (!CHECK(v3_cpp_obj(c)->set_parameter_normalised(c, program.param_id, normalised) == V3_OK)) continue;
    CHECK(v3_cpp_obj(c)->get_parameter_normalised(c, program.param_id) == normalised);
    Changes reported = Changes::ForOutput();
    if (round >= count) host.Process(block, out, {{0, {static_cast<int>(program.param_id), normalised}}}, &reported);
    if (!haveFiles) continue;
    std::ifstream file(folder + "/" + preset.id + ".kvt", std::ios::binary);
    AssignmentRecord expected, state;
    if (!CHECK(ParseText({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}, expected)) ||
        !CHECK(ParseText(host.Save(), state)))
      continue;
    if (!CHECK(SameWords(state, expected))) std::printf("  program %d (%s) sets other words\n", k, preset.id);
    int faults = 0;
    for (int i = 0; i < kHostParameterCount; ++i) {
      const HostParameter& row = HostParameterAt(i);
      if (row.kind == HostParameterKind::Dither) continue;
      const int32_t v = row.word == bypass ? expected.bypass
                        : row.word == hq   ? expected.hq
                                           : expected.ActiveMemory()[row.word];
      if (host.Value(i) != Normalised(i, v)) ++faults;
    }
    if (!CHECK(faults == 0)) std::printf("  program %d (%s): %d controller values differ\n", k, preset.id, faults);
    // Hosts learn the values from the processor, which reports each.
    if (round < count) continue;
    faults = 0;
    for (int i = 0; i < kHostParameterCount; ++i) {
      if (HostParameterAt(i).kind == HostParameterKind::Dither) continue;
      const auto& points = reported.queues[static_cast<size_t>(i)].points;
      if (points.size() != 1 || points[0].second != host.Value(i)) ++faults;
    }
    if (!CHECK(faults == 0)) std::printf("  program %d (%s): %d values not reported\n", k, preset.id, faults);
  }
  // A state set after a program, before the audio thread took the program,
  // stands: hosts reopening a project choose the program first. So do the
  // host's own changes in the calls after the program was taken.
  const std::string before = host.Save();
  CHECK(v3_cpp_obj(c)->set_parameter_normalised(c, program.param_id, 1.0) == V3_OK);
  CHECK(host.Load(before));
  host.Process(block, out, {});
  CHECK(host.Save() == before);
  // The same when the processing stopped before it took the program.
  CHECK(v3_cpp_obj(c)->set_parameter_normalised(c, program.param_id, 1.0) == V3_OK);
  host.Deactivate();
  CHECK(host.Load(before));
  if (host.Activate()) {
    host.Process(block, out, {});
    CHECK(host.Save() == before);
  }
  const int trimParameter = HostParameterOfWord(trim);
  std::vector<std::pair<int32_t, std::pair<int, double>>> due;
  CHECK(v3_cpp_obj(c)->set_parameter_normalised(c, program.param_id, 0.0) == V3_OK);
  host.Process(block, out, {});
  host.SetWords("trim=2.00", 0, due);
  host.Process(block, out, due);
  AssignmentRecord edited;
  CHECK(ParseText(host.Save(), edited) && edited.ActiveMemory()[trim] == *TextToValue(trim, "2.00"));
  CHECK(host.Value(trimParameter) == Normalised(trimParameter, *TextToValue(trim, "2.00")));
  v3_cpp_obj_unref(units);
}

#ifndef _WIN32
// The main thread reads values and texts, gets and sets states while the
// audio thread processes, as hosts do: nothing either thread does races the
// other (the ThreadSanitizer build runs this), and the last state set is the
// one that stands.
void CheckBesideProcessing(v3_plugin_factory** factory, const v3_tuid classId, const StereoSignal& input) {
  Host h(factory, classId), source(factory, classId);
  if (!h.ready || !source.ready) return;
  std::vector<std::pair<int32_t, std::pair<int, double>>> words;
  source.SetWords("b2Mode=M b2Gain=4.00 b5Mode=LR b5Type=shelf hq=on", 0, words);
  StereoSignal out;
  const StereoSignal block{{input.left.begin(), input.left.begin() + kBlock},
                           {input.right.begin(), input.right.begin() + kBlock}};
  if (!source.Activate() || !h.Activate()) return;
  source.Process(block, out, words);
  const std::string mine = source.Save(), plain = h.Save();
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    StereoSignal audioOut;
    while (!stop.load()) h.Process(block, audioOut, {});
  });
  int loaded = 0;
  for (int round = 0; round < 300; ++round) {
    for (int i = 0; i < kHostParameterCount; ++i) {
      v3_str_128 text;
      v3_cpp_obj(h.controller)
          ->get_parameter_string_for_value(h.controller, static_cast<v3_param_id>(i), h.Value(i), text);
    }
    CHECK(h.Save().rfind("KARVELO EQUALIZER PRESET", 0) == 0);
    // A state refused because the last one waits for the audio thread is fine here.
    if (h.Load(round % 2 == 0 ? mine : plain)) ++loaded;
    v3_cpp_obj(h.processor)->get_latency_samples(h.processor);
  }
  stop.store(true);
  audio.join();
  CHECK(loaded > 0);
  while (!h.Load(mine)) h.Process(block, out, {});
  h.Process(block, out, {});
  CHECK(h.Save() == mine);
}

// The host's run loop behind its plug-in frame: the descriptors and timers
// the views registered, on the main thread.
struct RunLoop {
  struct Table : v3_funknown {
    v3_run_loop loop;
  };
  static v3_result V3_API RegisterEvents(void* self, v3_event_handler** handler, int fd) {
    if (handler == nullptr || fd < 0) return V3_INVALID_ARG;
    static_cast<RunLoop*>(self)->fds.push_back({handler, fd});
    return V3_OK;
  }
  static v3_result V3_API UnregisterEvents(void* self, v3_event_handler** handler) {
    auto& fds = static_cast<RunLoop*>(self)->fds;
    const auto at = std::find_if(fds.begin(), fds.end(), [&](const auto& f) { return f.first == handler; });
    if (at == fds.end()) return V3_INVALID_ARG;
    fds.erase(at);
    return V3_OK;
  }
  static v3_result V3_API RegisterTimer(void* self, v3_timer_handler** handler, uint64_t ms) {
    if (handler == nullptr || ms == 0) return V3_INVALID_ARG;
    static_cast<RunLoop*>(self)->timers.push_back({handler, ms});
    return V3_OK;
  }
  static v3_result V3_API UnregisterTimer(void* self, v3_timer_handler** handler) {
    auto& timers = static_cast<RunLoop*>(self)->timers;
    const auto at = std::find_if(timers.begin(), timers.end(), [&](const auto& t) { return t.first == handler; });
    if (at == timers.end()) return V3_INVALID_ARG;
    timers.erase(at);
    return V3_OK;
  }
  static uint32_t V3_API Ref(void* self) { return ++static_cast<RunLoop*>(self)->references; }
  static uint32_t V3_API Unref(void* self) { return --static_cast<RunLoop*>(self)->references; }
  static constexpr Table kTable = {{NoInterface, Ref, Unref},
                                   {RegisterEvents, UnregisterEvents, RegisterTimer, UnregisterTimer}};

  const Table* table = &kTable;
  std::vector<std::pair<v3_event_handler**, int>> fds;
  std::vector<std::pair<v3_timer_handler**, uint64_t>> timers;
  uint32_t references = 0;  // beside the host's own

  // For a while: each readable descriptor's handler, each timer at its period.
  void Run(int ms) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now(), end = start + std::chrono::milliseconds(ms);
    auto lastTimer = start - std::chrono::hours(1);
    do {
      std::vector<pollfd> watched;
      for (const auto& f : fds) watched.push_back({f.second, POLLIN, 0});
      if (poll(watched.data(), watched.size(), 5) > 0) {
        const auto handlers = fds;
        for (size_t i = 0; i < watched.size(); ++i)
          if (watched[i].revents != 0) v3_cpp_obj(handlers[i].first)->on_fd_is_set(handlers[i].first, watched[i].fd);
      } else if (fds.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (!timers.empty() && Clock::now() - lastTimer >= std::chrono::milliseconds(timers[0].second)) {
        lastTimer = Clock::now();
        const auto due = timers;
        for (const auto& t : due) v3_cpp_obj(t.first)->on_timer(t.first);
      }
    } while (Clock::now() < end);
  }
};

// The host's frame around a view, which offers the run loop.
struct Frame {
  struct Table : v3_funknown {
    v3_plugin_frame frame;
  };
  static v3_result V3_API Query(void* self, const v3_tuid iid, void** object) {
    if (v3_tuid_match(iid, v3_run_loop_iid)) {
      RunLoop* loop = static_cast<Frame*>(self)->loop;
      RunLoop::Ref(loop);
      *object = loop;
      return V3_OK;
    }
    return NoInterface(self, iid, object);
  }
  static v3_result V3_API Resize(void*, v3_plugin_view**, v3_view_rect*) { return V3_FALSE; }
  static constexpr Table kTable = {{Query, One, One}, {Resize}};

  const Table* table = &kTable;
  RunLoop* loop = nullptr;
};

// The controller's view attached to the host's window in a frame.
struct AttachedView {
  v3_plugin_view** view = nullptr;
  Frame frame;
  bool attached = false;
  AttachedView(Host& h, RunLoop& loop, unsigned long parent) {
    frame.loop = &loop;
    view = v3_cpp_obj(h.controller)->create_view(h.controller, "editor");
    if (!CHECK(view != nullptr)) return;
    CHECK(v3_cpp_obj(view)->is_platform_type_supported(view, V3_VIEW_PLATFORM_TYPE_X11) == V3_OK);
    CHECK(v3_cpp_obj(view)->set_frame(view, reinterpret_cast<v3_plugin_frame**>(&frame)) == V3_OK);
    attached = CHECK(v3_cpp_obj(view)->attached(view, reinterpret_cast<void*>(static_cast<uintptr_t>(parent)),
                                                V3_VIEW_PLATFORM_TYPE_X11) == V3_OK);
  }
  ~AttachedView() {
    if (view == nullptr) return;
    if (attached) CHECK(v3_cpp_obj(view)->removed(view) == V3_OK);
    v3_cpp_obj(view)->set_frame(view, nullptr);
    CHECK(v3_cpp_obj_unref(view) == 0);
  }
};

void CheckEditor(v3_plugin_factory** factory, const v3_tuid classId) {
  X11HostWindow window(2 * 1024, 2 * 768);
  if (!CHECK(window.Ready())) {
    std::printf("  no X display: run under xvfb-run\n");
    return;
  }
  Host a(factory, classId), b(factory, classId);
  if (!a.ready || !b.ready) return;
  RunLoop loop;
  CHECK(v3_cpp_obj(a.controller)->create_view(a.controller, "no such view") == nullptr);
  int w = 0, h = 0;
  {
    v3_plugin_view** view = v3_cpp_obj(a.controller)->create_view(a.controller, "editor");
    if (!CHECK(view != nullptr)) return;
    v3_view_rect rect{};
    CHECK(v3_cpp_obj(view)->get_size(view, &rect) == V3_OK);
    w = rect.right - rect.left;
    h = rect.bottom - rect.top;
    CHECK(v3_cpp_obj(view)->can_resize(view) != V3_OK);
    CHECK(v3_cpp_obj(view)->is_platform_type_supported(view, V3_VIEW_PLATFORM_TYPE_HWND) != V3_OK);
    // Without a frame there is no run loop to drive it.
    CHECK(v3_cpp_obj(view)->attached(view, reinterpret_cast<void*>(static_cast<uintptr_t>(window.Window())),
                                     V3_VIEW_PLATFORM_TYPE_X11) != V3_OK);
    CHECK(window.Children().empty());
    CHECK(v3_cpp_obj_unref(view) == 0);
  }
  if (!CHECK(w > 0 && h > 0)) return;

  // Attached and removed ten times, each time a child of the host's window
  // on the run loop, nothing left registered or referenced.
  for (int i = 0; i < 10; ++i) {
    {
      AttachedView v(a, loop, window.Window());
      if (!v.attached) return;
      CHECK(window.Children().size() == 1);
      CHECK(loop.fds.size() == 1 && loop.timers.size() == 1);
      loop.Run(40);
    }
    CHECK(window.Children().empty());
    CHECK(loop.fds.empty() && loop.timers.empty() && loop.references == 0);
  }

  // Two at once: b's settings show in b's editor only, and the picture is
  // the settings' own: a third instance with b's state draws the same.
  std::vector<std::pair<int32_t, std::pair<int, double>>> due;
  b.SetWords("b2Mode=M b2Gain=4.00 b5Mode=LR b5Type=shelf trim=1.50", 0, due);
  StereoSignal silence{std::vector<float>(kBlock), std::vector<float>(kBlock)}, out;
  if (!b.Activate()) return;
  b.Process(silence, out, due);
  b.Deactivate();
  Host c(factory, classId);
  if (!c.ready || !CHECK(c.Load(b.Save()))) return;
  std::vector<uint32_t> pictureA, pictureB, pictureC;
  {
    AttachedView va(a, loop, window.Window()), vb(b, loop, window.Window());
    if (!va.attached || !vb.attached) return;
    const std::vector<unsigned long> children = window.Children();
    if (!CHECK(children.size() == 2)) return;
    loop.Run(100);
    pictureA = window.Pixels(children[0], w, h);
    pictureB = window.Pixels(children[1], w, h);
  }
  {
    AttachedView vc(c, loop, window.Window());
    if (!vc.attached) return;
    loop.Run(100);
    pictureC = window.Pixels(window.Children().at(0), w, h);
  }
  CHECK(!pictureA.empty() && pictureA != pictureB);
  CHECK(pictureB == pictureC);

  // A drag on the trim knob: the host hears its begin, the performed
  // values, its end; the controller's value follows and the instance takes it.
  Host d(factory, classId);
  if (!d.ready) return;
  const std::string before = d.Save();
  AttachedView v(d, loop, window.Window());
  if (!v.attached) return;
  loop.Run(60);
  const unsigned long editor = window.Children().at(0);
  window.Move(editor, 579, 285);
  window.Press(editor, 579, 285);
  loop.Run(60);
  for (int y = 280; y >= 265; y -= 5) {
    window.Move(editor, 579, y);
    loop.Run(60);
  }
  window.Release(editor, 579, 265);
  loop.Run(100);
  const std::vector<std::string>& edits = d.handler.edits;
  if (!CHECK(edits.size() >= 3)) return;
  CHECK(edits.front() == "+trim");
  CHECK(edits.back() == "-trim");
  for (size_t i = 1; i + 1 < edits.size(); ++i) CHECK(edits[i] == "trim");
  const int trimRow = HostParameterOfWord(trim);
  CHECK(d.handler.values.back() == d.Value(trimRow));
  CHECK(d.Value(trimRow) != Normalised(trimRow, DefaultValue(trimRow)));
  CHECK(d.Save() != before);
}
#endif

}  // namespace
}  // namespace kv::test

#ifdef _WIN32
constexpr char kEntry[] = "InitDll", kExit[] = "ExitDll";
using EntryCall = bool (*)();
#else
constexpr char kEntry[] = "ModuleEntry", kExit[] = "ModuleExit";
using EntryCall = bool (*)(void*);
#endif

int main(int argc, char** argv) {
  using namespace kv::test;
  if (argc != 3 && argc != 4) {
    std::printf("usage: vst3_test_host PLUGIN REFERENCES [FACTORY_PRESETS] | PLUGIN --editor\n");
    return 2;
  }
  PluginLibrary library(argv[1]);
  const auto entry = reinterpret_cast<EntryCall>(library.Symbol(kEntry));
  const auto exit = reinterpret_cast<bool (*)()>(library.Symbol(kExit));
  const auto getFactory = reinterpret_cast<void* (*)()>(library.Symbol("GetPluginFactory"));
  if (!CHECK(entry != nullptr && exit != nullptr && getFactory != nullptr)) return CheckSummary();
#ifdef _WIN32
  CHECK(entry());
#else
  CHECK(entry(library.Symbol(kEntry)));
#endif
  auto** factory = static_cast<v3_plugin_factory**>(getFactory());
#ifndef _WIN32
  if (std::strcmp(argv[2], "--editor") == 0) {
    v3_class_info info{};
    if (CHECK(factory != nullptr) && CHECK(v3_cpp_obj(factory)->get_class_info(factory, 0, &info) == V3_OK))
      CheckEditor(factory, info.class_id);
    CHECK(exit());
    return CheckSummary();
  }
#endif
  if (CHECK(factory != nullptr) && CHECK(v3_cpp_obj(factory)->num_classes(factory) == 1)) {
    v3_class_info info{};
    CHECK(v3_cpp_obj(factory)->get_class_info(factory, 0, &info) == V3_OK);
    CHECK(std::strcmp(info.name, "Karvelo Equalizer") == 0 && std::strcmp(info.category, "Audio Module Class") == 0);
    v3_plugin_factory_2** factory2 = nullptr;
    if (CHECK(v3_cpp_obj_query_interface(factory, v3_plugin_factory_2_iid, &factory2) == V3_OK)) {
      v3_class_info_2 info2{};
      CHECK(v3_cpp_obj(factory2)->get_class_info_2(factory2, 0, &info2) == V3_OK);
      CHECK(std::strcmp(info2.sub_categories, "Fx|EQ") == 0);
      v3_cpp_obj_unref(factory2);
    }
    {
      Host host(factory, info.class_id);
      if (host.ready) {
        CheckBuses(host);
        CheckParameters(host, ReadPorts(PortsPath(argv[2])));
      }
    }
    StereoSignal input;
    if (CHECK(ReadRendering(InputPath(argv[2]), input))) {
      for (int i = 0; i < kFormatCaseCount; ++i) CheckCase(factory, info.class_id, kFormatCases[i], input, argv[2]);
      CheckState(factory, info.class_id, input);
      CheckPrograms(factory, info.class_id, argc == 4 ? argv[3] : "", input);
#ifndef _WIN32
      CheckBesideProcessing(factory, info.class_id, input);
#endif
    }
  }
  CHECK(exit());
  // Processing allocates nothing, whatever the settings and changes.
  if (kSeesPluginAllocations) CHECK(AllocationsCounted() == 0);
  return CheckSummary();
}
