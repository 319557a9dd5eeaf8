// A small CLAP host that checks the built plug-in as a host would meet it:
//   clap_test_host PLUGIN.clap REFERENCES
// - the entry, the factory and one stereo effect;
// - one parameter per LV2 control input, in port order, named, ranged and
//   defaulted as the LV2 bundle describes that port (bypass as CLAP's
//   bypass switch where LV2 has the inverted `enabled`), and every value of
//   every parameter shown as the editor's text and read back from it;
// - each format case processed in blocks of 480 frames, the later words
//   sent as events at their frame (within a block), equal bit for bit to the LV2 plug-in's
//   rendering in REFERENCES;
// - the state saved, loaded into a new instance and saved again unchanged,
//   a damaged state refused with nothing changed;
// - latency 67 with high quality on, 0 off; a quality change while
//   processing asks for a restart, after which the host hears of the new
//   latency;
// - values, texts, saves and loads on the main thread while the audio
//   thread processes (on Linux, and under ThreadSanitizer);
// - no process call allocates (seen on Linux).
//   clap_test_host PLUGIN.clap --editor (on Linux, under xvfb-run)
// - the editor embedded in a host window, driven by the host's timer (or a
//   thread of its own without one), opened and closed again and again, two
//   at once; a drag in it reaches the host as gesture begin, values and end,
//   and its picture shows the instance's settings.
#include <clap/entry.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/timer-support.h>
#include <clap/plugin-factory.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>
#ifndef _WIN32
#include <chrono>
#include <thread>

#include "tests/formats/X11HostWindow.h"
#endif

#include "instance/HostParameters.h"
#include "params/ParamBlock.h"
#include "tests/fixtures/Allocations.h"
#include "tests/formats/FormatCases.h"
#include "tests/formats/HostChecks.h"
#include "tests/formats/PluginLibrary.h"

namespace kv::test {
namespace {

// The LV2 renderings run in blocks of 480 too: a quality switch waits for
// the start of a block once its fade-out ended, in both.
constexpr uint32_t kBlock = 480;

// What the plug-in asked of the host, from whichever thread.
struct HostRecord {
  std::atomic<int> restartRequests{0};
  std::atomic<int> latencyChanges{0};
  std::atomic<int> callbackRequests{0};
  std::atomic<int> valueRescans{0};
  std::atomic<int> flushRequests{0};
  // The editor's timers, on the main thread; none offered when false.
  bool offersTimers = true;
  std::vector<clap_id> timers;
  clap_id nextTimer = 1;
  uint32_t timerPeriod = 0;  // ms, the last one asked
};

const void* HostExtension(const clap_host_t* host, const char* id);
void RequestRestart(const clap_host_t* host) { ++static_cast<HostRecord*>(host->host_data)->restartRequests; }
void RequestNothing(const clap_host_t*) {}
void RequestCallback(const clap_host_t* host) { ++static_cast<HostRecord*>(host->host_data)->callbackRequests; }
void LatencyChanged(const clap_host_t* host) { ++static_cast<HostRecord*>(host->host_data)->latencyChanges; }
void Rescan(const clap_host_t* host, clap_param_rescan_flags flags) {
  if ((flags & CLAP_PARAM_RESCAN_VALUES) != 0) ++static_cast<HostRecord*>(host->host_data)->valueRescans;
}
void Clear(const clap_host_t*, clap_id, clap_param_clear_flags) {}
void RequestFlush(const clap_host_t* host) { ++static_cast<HostRecord*>(host->host_data)->flushRequests; }
bool RegisterTimer(const clap_host_t* host, uint32_t period, clap_id* id) {
  HostRecord& r = *static_cast<HostRecord*>(host->host_data);
  if (period == 0 || id == nullptr) return false;
  *id = r.nextTimer++;
  r.timers.push_back(*id);
  r.timerPeriod = period;
  return true;
}
bool UnregisterTimer(const clap_host_t* host, clap_id id) {
  std::vector<clap_id>& timers = static_cast<HostRecord*>(host->host_data)->timers;
  const auto at = std::find(timers.begin(), timers.end(), id);
  if (at == timers.end()) return false;
  timers.erase(at);
  return true;
}
const clap_host_latency_t kHostLatency = {LatencyChanged};
const clap_host_params_t kHostParams = {Rescan, Clear, RequestFlush};
const clap_host_timer_support_t kHostTimers = {RegisterTimer, UnregisterTimer};
const void* HostExtension(const clap_host_t* host, const char* id) {
  if (std::strcmp(id, CLAP_EXT_LATENCY) == 0) return &kHostLatency;
  if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &kHostParams;
  if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0 && static_cast<HostRecord*>(host->host_data)->offersTimers)
    return &kHostTimers;
  return nullptr;
}

// A list of parameter events, in time order.
struct EventList {
  std::vector<clap_event_param_value_t> events;
  clap_input_events_t list{this, Size, Get};
  static uint32_t Size(const clap_input_events_t* l) {
    return static_cast<uint32_t>(static_cast<const EventList*>(l->ctx)->events.size());
  }
  static const clap_event_header_t* Get(const clap_input_events_t* l, uint32_t i) {
    return &static_cast<const EventList*>(l->ctx)->events[i].header;
  }
  void Add(uint32_t time, int i, double value) {
    clap_event_param_value_t e{};
    e.header = {sizeof e, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    e.param_id = static_cast<clap_id>(i);
    e.note_id = -1;
    e.port_index = e.channel = e.key = -1;
    e.value = value;
    events.push_back(e);
  }
  void AddWords(uint32_t time, const char* words) {
    for (const auto& [p, v] : CaseWords(words)) {
      const int i = HostParameterOfWord(p);
      Add(time, i, PlainValue(i, v));
    }
  }
};

bool TryPush(const clap_output_events_t*, const clap_event_header_t*) { return true; }
const clap_output_events_t kNoOutput = {nullptr, TryPush};

class Host {
 public:
  explicit Host(const clap_plugin_factory_t* factory, bool offersTimers = true) {
    record.offersTimers = offersTimers;
    host_.host_data = &record;
    plugin = factory->create_plugin(factory, &host_, "com.karvelo.equalizer");
    if (!CHECK(plugin != nullptr) || !CHECK(plugin->init(plugin))) return;
    params = static_cast<const clap_plugin_params_t*>(plugin->get_extension(plugin, CLAP_EXT_PARAMS));
    state = static_cast<const clap_plugin_state_t*>(plugin->get_extension(plugin, CLAP_EXT_STATE));
    latency = static_cast<const clap_plugin_latency_t*>(plugin->get_extension(plugin, CLAP_EXT_LATENCY));
    ports = static_cast<const clap_plugin_audio_ports_t*>(plugin->get_extension(plugin, CLAP_EXT_AUDIO_PORTS));
    ready = CHECK(params != nullptr) && CHECK(state != nullptr) && CHECK(latency != nullptr) && CHECK(ports != nullptr);
  }
  ~Host() {
    if (plugin != nullptr) plugin->destroy(plugin);
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  void Flush(EventList& events) { params->flush(plugin, &events.list, &kNoOutput); }
  bool Activate(double rate = kCaseRate) {
    return plugin->activate(plugin, rate, 1, kBlock) && plugin->start_processing(plugin);
  }
  void Deactivate() {
    plugin->stop_processing(plugin);
    plugin->deactivate(plugin);
  }
  // Processes `in` into `out` in blocks, each block with its events.
  void Process(const StereoSignal& in, StereoSignal& out, EventList& events) {
    out = in;
    size_t next = 0;
    for (uint32_t done = 0; done < in.left.size(); done += kBlock) {
      const uint32_t n = std::min<uint32_t>(kBlock, static_cast<uint32_t>(in.left.size()) - done);
      EventList block;
      for (; next < events.events.size() && events.events[next].header.time < done + n; ++next) {
        block.events.push_back(events.events[next]);
        block.events.back().header.time -= done;
      }
      float* inChannels[2] = {const_cast<float*>(in.left.data()) + done, const_cast<float*>(in.right.data()) + done};
      float* outChannels[2] = {out.left.data() + done, out.right.data() + done};
      clap_audio_buffer_t input{inChannels, nullptr, 2, 0, 0}, output{outChannels, nullptr, 2, 0, 0};
      clap_process_t p{};
      p.steady_time = done;
      p.frames_count = n;
      p.audio_inputs = &input;
      p.audio_outputs = &output;
      p.audio_inputs_count = p.audio_outputs_count = 1;
      p.in_events = &block.list;
      p.out_events = &kNoOutput;
      CountAllocations(true);
      const clap_process_status status = plugin->process(plugin, &p);
      CountAllocations(false);
      CHECK(status == CLAP_PROCESS_CONTINUE);
    }
  }
  double Value(int i) {
    double v = -1;
    CHECK(params->get_value(plugin, static_cast<clap_id>(i), &v));
    return v;
  }
  std::string Save() {
    std::string bytes;
    clap_ostream_t out{&bytes, [](const clap_ostream_t* s, const void* data, uint64_t size) -> int64_t {
                         // A short write each time, as streams may take less than offered.
                         const uint64_t n = std::min<uint64_t>(size, 100);
                         static_cast<std::string*>(s->ctx)->append(static_cast<const char*>(data), n);
                         return static_cast<int64_t>(n);
                       }};
    CHECK(state->save(plugin, &out));
    return bytes;
  }
  bool Load(const std::string& bytes) {
    struct Reader {
      const std::string& bytes;
      size_t at = 0;
    } reader{bytes};
    clap_istream_t in{&reader, [](const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t {
                        Reader& r = *static_cast<Reader*>(s->ctx);
                        const size_t n = std::min<size_t>({static_cast<size_t>(size), r.bytes.size() - r.at, 77});
                        std::memcpy(buffer, r.bytes.data() + r.at, n);
                        r.at += n;
                        return static_cast<int64_t>(n);
                      }};
    return state->load(plugin, &in);
  }

  HostRecord record;
  const clap_plugin_t* plugin = nullptr;
  const clap_plugin_params_t* params = nullptr;
  const clap_plugin_state_t* state = nullptr;
  const clap_plugin_latency_t* latency = nullptr;
  const clap_plugin_audio_ports_t* ports = nullptr;
  bool ready = false;

 private:
  clap_host_t host_{CLAP_VERSION_INIT, nullptr,        "kv test host", "Karvelo",      "", "1",
                    HostExtension,     RequestRestart, RequestNothing, RequestCallback};
};

void CheckPorts(Host& host) {
  for (bool input : {true, false}) {
    CHECK(host.ports->count(host.plugin, input) == 1);
    clap_audio_port_info_t info{};
    if (CHECK(host.ports->get(host.plugin, 0, input, &info))) {
      CHECK(info.channel_count == 2);
      CHECK(info.port_type != nullptr && std::strcmp(info.port_type, CLAP_PORT_STEREO) == 0);
      CHECK((info.flags & CLAP_AUDIO_PORT_IS_MAIN) != 0);
    }
  }
}

void CheckParameters(Host& host, const std::vector<Lv2Control>& lv2) {
  if (!CHECK(lv2.size() == kHostParameterCount) || !CHECK(host.params->count(host.plugin) == lv2.size())) return;
  for (uint32_t i = 0; i < lv2.size(); ++i) {
    clap_param_info_t info{};
    if (!CHECK(host.params->get_info(host.plugin, i, &info)) || !CHECK(info.id == i)) continue;
    const Lv2Control& port = lv2[i];
    const auto f = [](double x) { return static_cast<float>(x); };
    if (HostParameterAt(static_cast<int>(i)).kind == HostParameterKind::Bypass) {
      CHECK((info.flags & CLAP_PARAM_IS_BYPASS) != 0);
      CHECK(port.name == "Enabled" && port.defaultValue == 1.0f);
      CHECK(info.min_value == 0 && info.max_value == 1 && info.default_value == 0);
    } else {
      if (!CHECK(port.name == info.name)) std::printf("  %s, LV2 %s\n", info.name, port.name.c_str());
      CHECK(f(info.min_value) == port.minimum && f(info.max_value) == port.maximum);
      CHECK(f(info.default_value) == port.defaultValue);
      CHECK((info.flags & CLAP_PARAM_IS_BYPASS) == 0);
    }
    CHECK((info.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0);
    CHECK(host.Value(static_cast<int>(i)) == info.default_value);
    // Every value shows the editor's text, and the text names the value again.
    const int p = static_cast<int>(i);
    int textFaults = 0;
    for (int32_t step = 0; step <= StepCount(p); ++step) {
      const int32_t v = ValueAtStep(p, step);
      const double value = PlainValue(p, v);
      char text[CLAP_NAME_SIZE] = {};
      double back = -1;
      if (!host.params->value_to_text(host.plugin, i, value, text, sizeof text) || ValueAsText(p, v) != text ||
          !host.params->text_to_value(host.plugin, i, text, &back) || back != value)
        ++textFaults;
    }
    if (!CHECK(textFaults == 0))
      std::printf("  %d values of %s show another text or read back otherwise\n", textFaults, info.name);
    double ignored = 0;
    CHECK(!host.params->text_to_value(host.plugin, i, "no such value", &ignored));
  }
  clap_param_info_t past{};
  CHECK(!host.params->get_info(host.plugin, static_cast<uint32_t>(lv2.size()), &past));
}

void CheckCase(const clap_plugin_factory_t* factory, const FormatCase& c, const StereoSignal& input,
               const std::string& references) {
  Host host(factory);
  if (!host.ready) return;
  // The first words before activation, through flush; the later ones as events.
  EventList first, later;
  first.AddWords(0, c.words);
  host.Flush(first);
  later.AddWords(c.laterFrame, c.laterWords);
  if (!CHECK(host.Activate())) return;
  StereoSignal out, expected;
  host.Process(input, out, later);
  if (!CHECK(ReadRendering(ReferencePath(references, c), expected))) return;
  CHECK(SameAsLv2(c.name, out, expected));
  const bool hqOn = host.Value(HostParameterOfWord(hq)) == 1.0;
  CHECK(host.latency->get(host.plugin) == (hqOn ? 67u : 0u));
  const bool qualityChanged = std::string(c.laterWords).find("hq=") != std::string::npos;
  if (!CHECK(host.record.restartRequests == (qualityChanged ? 1 : 0)))
    std::printf("  %s: %d restart requests\n", c.name, host.record.restartRequests.load());
  if (qualityChanged) {
    const int changes = host.record.latencyChanges;
    host.Deactivate();
    CHECK(host.Activate());
    CHECK(host.record.latencyChanges == changes + 1);
    CHECK(host.latency->get(host.plugin) == 67u);
  }
}

void CheckState(const clap_plugin_factory_t* factory, const StereoSignal& input) {
  Host a(factory), b(factory);
  if (!a.ready || !b.ready) return;
  EventList words;
  // High quality off, which is not where a new instance at 48 kHz starts.
  words.AddWords(0, "b3Mode=S b3Freq=1k2 b3Gain=-6.00 b6Type=shelf trim=1.50 hq=off bypass=on");
  a.Flush(words);
  const std::string saved = a.Save();
  CHECK(saved.rfind("KARVELO EQUALIZER PRESET", 0) == 0);
  CHECK(b.Load(saved));
  CHECK(b.record.valueRescans == 1);
  for (int i = 0; i < kHostParameterCount; ++i) CHECK(a.Value(i) == b.Value(i));
  CHECK(b.Save() == saved);
  CHECK(b.latency->get(b.plugin) == 0u);
  // Both sound the same.
  EventList none;
  StereoSignal outA, outB;
  CHECK(a.Activate() && b.Activate());
  a.Process(input, outA, none);
  b.Process(input, outB, none);
  CHECK(FirstDifference(outA, outB) < 0);
  // Damaged: cut short, or not the plug-in's at all. Nothing changes.
  a.Deactivate();
  CHECK(!a.Load(saved.substr(0, saved.size() / 2)));
  CHECK(!a.Load("hello"));
  CHECK(!a.Load(std::string(100000, 'x')));
  CHECK(a.Save() == saved);

  // Loaded while processing, the state waits for the next process call,
  // and the host hears of the new values on its main thread after it.
  Host c(factory);
  if (!c.ready || !CHECK(c.Activate())) return;
  StereoSignal outC, shortInput{{input.left.begin(), input.left.begin() + kBlock},
                                {input.right.begin(), input.right.begin() + kBlock}};
  c.Process(shortInput, outC, none);
  CHECK(c.Load(saved));
  CHECK(c.Value(HostParameterOfWord(b3Gain)) == PlainValue(HostParameterOfWord(b3Gain), 72));
  c.Process(shortInput, outC, none);
  CHECK(c.record.callbackRequests == 1);
  c.plugin->on_main_thread(c.plugin);
  CHECK(c.record.valueRescans == 1);
  for (int i = 0; i < kHostParameterCount; ++i) CHECK(a.Value(i) == c.Value(i));
  CHECK(c.Save() == saved);

  // Activated at another rate, the plug-in keeps every value, dither too.
  Host d(factory);
  if (!d.ready) return;
  EventList dither;
  dither.AddWords(0, "b3Mode=S b3Freq=1k2 b3Gain=-6.00 b6Type=shelf trim=1.50 hq=off bypass=on");
  dither.Add(0, DitherParameter(), 1.0);
  d.Flush(dither);
  std::vector<double> before;
  for (int i = 0; i < kHostParameterCount; ++i) before.push_back(d.Value(i));
  CHECK(before[static_cast<size_t>(DitherParameter())] == 1.0);
  CHECK(d.Activate(96000));
  for (int i = 0; i < kHostParameterCount; ++i) CHECK(d.Value(i) == before[static_cast<size_t>(i)]);
  CHECK(d.Save() == saved);
  CHECK(d.latency->get(d.plugin) == 0u);
}

#ifndef _WIN32
// The main thread reads values and texts, saves and loads states while the
// audio thread processes, as hosts do: nothing either thread does races the
// other (the ThreadSanitizer build runs this), and the last state loaded is
// the one that stands.
void CheckBesideProcessing(const clap_plugin_factory_t* factory, const StereoSignal& input) {
  Host h(factory), source(factory);
  if (!h.ready || !source.ready || !CHECK(h.Activate())) return;
  EventList words;
  words.AddWords(0, "b2Mode=M b2Gain=4.00 b5Mode=LR b5Type=shelf hq=on");
  source.Flush(words);
  const std::string mine = source.Save(), plain = h.Save();
  const StereoSignal block{{input.left.begin(), input.left.begin() + kBlock},
                           {input.right.begin(), input.right.begin() + kBlock}};
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    StereoSignal out;
    EventList none;
    while (!stop.load()) h.Process(block, out, none);
  });
  int loaded = 0;
  for (int round = 0; round < 300; ++round) {
    for (int i = 0; i < kHostParameterCount; ++i) {
      char text[CLAP_NAME_SIZE];
      h.params->value_to_text(h.plugin, static_cast<clap_id>(i), h.Value(i), text, sizeof text);
    }
    CHECK(h.Save().rfind("KARVELO EQUALIZER PRESET", 0) == 0);
    // A load refused because the last one waits for the audio thread is fine here.
    if (h.Load(round % 2 == 0 ? mine : plain)) ++loaded;
    h.latency->get(h.plugin);
  }
  stop.store(true);
  audio.join();
  CHECK(loaded > 0);
  StereoSignal out;
  EventList none;
  while (!h.Load(mine)) h.Process(block, out, none);
  h.Process(block, out, none);
  CHECK(h.Save() == mine);
}

// What the plug-in told the host as events: "+row" a gesture's begin,
// "row" a value, "-row" its end; and the values.
struct EventRecord {
  std::vector<std::string> seen;
  std::vector<double> values;
  clap_output_events_t list{this, Push};
  static bool Push(const clap_output_events_t* l, const clap_event_header_t* e) {
    EventRecord& r = *static_cast<EventRecord*>(l->ctx);
    if (e->space_id != CLAP_CORE_EVENT_SPACE_ID) return false;
    if (e->type == CLAP_EVENT_PARAM_VALUE) {
      const auto* v = reinterpret_cast<const clap_event_param_value_t*>(e);
      r.seen.push_back(Symbol(static_cast<int>(v->param_id)));
      r.values.push_back(v->value);
    } else if (e->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || e->type == CLAP_EVENT_PARAM_GESTURE_END) {
      const auto* g = reinterpret_cast<const clap_event_param_gesture_t*>(e);
      r.seen.push_back((e->type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? "+" : "-") +
                       std::string(Symbol(static_cast<int>(g->param_id))));
    }
    return true;
  }
};

// An editor opened through the gui extension in the host's window.
struct OpenEditor {
  Host& host;
  const clap_plugin_gui_t* gui = nullptr;
  bool open = false;
  OpenEditor(Host& h, unsigned long parent) : host(h) {
    gui = static_cast<const clap_plugin_gui_t*>(h.plugin->get_extension(h.plugin, CLAP_EXT_GUI));
    if (!CHECK(gui != nullptr) || !CHECK(gui->is_api_supported(h.plugin, CLAP_WINDOW_API_X11, false)) ||
        !CHECK(gui->create(h.plugin, CLAP_WINDOW_API_X11, false)))
      return;
    clap_window_t window{};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = parent;
    open = CHECK(gui->set_parent(h.plugin, &window)) && CHECK(gui->show(h.plugin));
  }
  ~OpenEditor() {
    if (gui != nullptr) gui->destroy(host.plugin);
  }
};

// The host's main loop for a while: the editors' timers every period, a
// flush when a plug-in asked for one (none of them processes), its events
// into `events`.
void RunLoop(std::vector<Host*> hosts, int ms, EventRecord* events = nullptr) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now(), end = start + std::chrono::milliseconds(ms);
  auto lastTimer = start - std::chrono::hours(1);
  do {
    const bool timerDue = Clock::now() - lastTimer >= std::chrono::milliseconds(hosts[0]->record.timerPeriod);
    if (timerDue) lastTimer = Clock::now();
    for (Host* h : hosts) {
      const auto* timers =
          static_cast<const clap_plugin_timer_support_t*>(h->plugin->get_extension(h->plugin, CLAP_EXT_TIMER_SUPPORT));
      const std::vector<clap_id> due = h->record.timers;
      if (timerDue)
        for (clap_id id : due) timers->on_timer(h->plugin, id);
      if (h->record.flushRequests.exchange(0) > 0) {
        EventList none;
        EventRecord ignored;
        h->params->flush(h->plugin, &none.list, events != nullptr ? &events->list : &ignored.list);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (Clock::now() < end);
}

void CheckEditor(const clap_plugin_factory_t* factory) {
  X11HostWindow window(2 * 1024, 2 * 768);
  if (!CHECK(window.Ready())) {
    std::printf("  no X display: run under xvfb-run\n");
    return;
  }
  Host a(factory), b(factory);
  if (!a.ready || !b.ready) return;
  const auto* gui = static_cast<const clap_plugin_gui_t*>(a.plugin->get_extension(a.plugin, CLAP_EXT_GUI));
  if (!CHECK(gui != nullptr)) return;
  CHECK(!gui->is_api_supported(a.plugin, CLAP_WINDOW_API_X11, true));
  CHECK(!gui->can_resize(a.plugin));
  CHECK(!gui->set_scale(a.plugin, 2.0));
  uint32_t width = 0, height = 0;
  if (!CHECK(gui->get_size(a.plugin, &width, &height)) || !CHECK(width > 0 && height > 0)) return;
  const int w = static_cast<int>(width), h = static_cast<int>(height);

  // Opened and closed ten times, each time a child of the host's window on
  // the host's timer, nothing left behind.
  for (int i = 0; i < 10; ++i) {
    {
      OpenEditor e(a, window.Window());
      if (!e.open) return;
      CHECK(window.Children().size() == 1);
      CHECK(a.record.timers.size() == 1);
      RunLoop({&a}, 40);
    }
    CHECK(window.Children().empty());
    CHECK(a.record.timers.empty());
  }

  // Two at once: b's settings show in b's editor only, and the picture is
  // the settings' own: a third instance with b's state draws the same.
  EventList words;
  words.AddWords(0, "b2Mode=M b2Gain=4.00 b5Mode=LR b5Type=shelf trim=1.50");
  b.Flush(words);
  Host c(factory);
  if (!c.ready || !CHECK(c.Load(b.Save()))) return;
  std::vector<uint32_t> pictureA, pictureB, pictureC;
  {
    OpenEditor ea(a, window.Window()), eb(b, window.Window());
    if (!ea.open || !eb.open) return;
    const std::vector<unsigned long> children = window.Children();
    if (!CHECK(children.size() == 2)) return;
    RunLoop({&a, &b}, 100);
    pictureA = window.Pixels(children[0], w, h);
    pictureB = window.Pixels(children[1], w, h);
  }
  {
    OpenEditor ec(c, window.Window());
    if (!ec.open) return;
    RunLoop({&c}, 100);
    pictureC = window.Pixels(window.Children().at(0), w, h);
  }
  CHECK(!pictureA.empty() && pictureA != pictureB);
  CHECK(pictureB == pictureC);

  // A drag on the trim knob: the host hears its gesture begin, the values,
  // its end, and the values it reads follow; the same without host timers.
  for (const bool timers : {true, false}) {
    Host d(factory, timers);
    if (!d.ready) return;
    OpenEditor e(d, window.Window());
    if (!e.open) return;
    CHECK(d.record.timers.size() == (timers ? 1u : 0u));
    RunLoop({&d}, 60);
    const unsigned long editor = window.Children().at(0);
    EventRecord events;
    window.Move(editor, 579, 285);
    window.Press(editor, 579, 285);
    RunLoop({&d}, 60, &events);
    for (int y = 280; y >= 265; y -= 5) {
      window.Move(editor, 579, y);
      RunLoop({&d}, 60, &events);
    }
    window.Release(editor, 579, 265);
    RunLoop({&d}, 100, &events);
    const int trimRow = kv::HostParameterOfWord(kv::trim);
    if (!CHECK(events.seen.size() >= 3)) continue;
    CHECK(events.seen.front() == "+trim");
    CHECK(events.seen.back() == "-trim");
    for (size_t i = 1; i + 1 < events.seen.size(); ++i) CHECK(events.seen[i] == "trim");
    CHECK(events.values.back() == d.Value(trimRow));
    CHECK(d.Value(trimRow) != kv::PlainDefault(trimRow));
    // The edit is the instance's: its saved state holds it.
    CHECK(d.Save() != a.Save());
  }
}
#endif

}  // namespace
}  // namespace kv::test

int main(int argc, char** argv) {
  using namespace kv::test;
#ifndef _WIN32
  if (argc == 3 && std::strcmp(argv[2], "--editor") == 0) {
    PluginLibrary library(argv[1]);
    const auto* entry = static_cast<const clap_plugin_entry_t*>(library.Symbol("clap_entry"));
    if (CHECK(entry != nullptr) && CHECK(entry->init(argv[1]))) {
      const auto* factory = static_cast<const clap_plugin_factory_t*>(entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
      if (CHECK(factory != nullptr)) CheckEditor(factory);
      entry->deinit();
    }
    return CheckSummary();
  }
#endif
  if (argc != 3) {
    std::printf("usage: clap_test_host PLUGIN.clap REFERENCES | --editor\n");
    return 2;
  }
  PluginLibrary library(argv[1]);
  const auto* entry = static_cast<const clap_plugin_entry_t*>(library.Symbol("clap_entry"));
  if (!CHECK(entry != nullptr) || !CHECK(clap_version_is_compatible(entry->clap_version)) ||
      !CHECK(entry->init(argv[1])))
    return CheckSummary();
  const auto* factory = static_cast<const clap_plugin_factory_t*>(entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
  if (CHECK(factory != nullptr) && CHECK(factory->get_plugin_count(factory) == 1)) {
    const clap_plugin_descriptor_t* d = factory->get_plugin_descriptor(factory, 0);
    CHECK(d != nullptr && std::strcmp(d->name, "Karvelo Equalizer") == 0);
    {
      Host host(factory);
      if (host.ready) {
        CheckPorts(host);
        CheckParameters(host, ReadPorts(PortsPath(argv[2])));
      }
    }
    StereoSignal input;
    if (CHECK(ReadRendering(InputPath(argv[2]), input))) {
      for (int i = 0; i < kFormatCaseCount; ++i) CheckCase(factory, kFormatCases[i], input, argv[2]);
      CheckState(factory, input);
#ifndef _WIN32
      CheckBesideProcessing(factory, input);
#endif
    }
  }
  entry->deinit();
  // Processing allocates nothing, whatever the settings and changes.
  if (kSeesPluginAllocations) CHECK(AllocationsCounted() == 0);
  return CheckSummary();
}
