/*
 * Loads the built bundle through lilv and drives its plug-in the way a host does, so tests can
 * exercise it in one process. LilvHost owns the lilv world and the features; Lv2Instance owns the
 * memory behind the ports and keeps a reference to its host, which must therefore outlive it.
 * Audio passes through Process in blocks, each ending in Run. Messages queued by Post reach the
 * plug-in at the next Run, and its answers collect in heard_ until TakeHeard empties it. State
 * travels either through lilv or straight through the plug-in's own state interface.
 */
#include "tests/lv2/LilvHost.h"

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "lv2/Lv2Uris.h"
#include "lv2/PortTable.h"

namespace kv::test {
namespace {

int LogPrintf(LV2_Log_Handle handle, LV2_URID, const char* format, ...);
// Both log callbacks end here. The level is dropped and a message is cut at 1023 bytes; the count
// returned is of the bytes kept.
int LogVprintf(LV2_Log_Handle handle, LV2_URID, const char* format, va_list ap) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, ap);
  static_cast<LilvHost*>(handle)->log += text;
  return static_cast<int>(std::strlen(text));
}
int LogPrintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  const int n = LogVprintf(handle, type, format, ap);
  va_end(ap);
  return n;
}

}  // namespace

// The feature structs hold `this` and pointers to each other, so they are tied to this object's
// address. A failed lookup only records a test failure; plugin_ then stays null, and Lv2Instance
// checks for that.
LilvHost::LilvHost() {
  map_ = {this, [](LV2_URID_Map_Handle h, const char* uri) { return static_cast<LilvHost*>(h)->Map(uri); }};
  unmap_ = {this, [](LV2_URID_Unmap_Handle h, LV2_URID u) { return static_cast<LilvHost*>(h)->Unmap(u); }};
  log_ = {this, LogPrintf, LogVprintf};
  mapFeature_ = {LV2_URID__map, &map_};
  unmapFeature_ = {LV2_URID__unmap, &unmap_};
  logFeature_ = {LV2_LOG__log, &log_};
  features_[0] = &mapFeature_;
  features_[1] = &unmapFeature_;
  // features_[3] keeps its null from the header, which ends the list for the plug-in.
  features_[2] = &logFeature_;

  world_ = lilv_world_new();
  // lilv expects a bundle's URI to end in a slash, hence the "/" appended to the path.
  LilvNode* bundle = lilv_new_file_uri(world_, nullptr, KV_LV2_BUNDLE "/");
  lilv_world_load_bundle(world_, bundle);
  lilv_node_free(bundle);
  LilvNode* uri = lilv_new_uri(world_, kPluginUri);
  plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), uri);
  lilv_node_free(uri);
  EXPECT_NE(plugin_, nullptr) << "no plug-in " << kPluginUri << " in " << KV_LV2_BUNDLE;
}

// plugin_ belongs to the world and goes with it, so it is not freed separately.
LilvHost::~LilvHost() { lilv_world_free(world_); }

// A URID is the index in uris_ plus one, since LV2 reserves 0 for "no URID": the first URI mapped
// gets 1, and mapping it again finds the same entry. Entries must keep their places, or URIDs
// already handed out would change meaning.
LV2_URID LilvHost::Map(const char* uri) {
  for (size_t i = 0; i < uris_.size(); ++i)
    if (uris_[i] == uri) return static_cast<LV2_URID>(i + 1);
  uris_.emplace_back(uri);
  return static_cast<LV2_URID>(uris_.size());
}

const char* LilvHost::Unmap(LV2_URID urid) const {
  return urid >= 1 && urid <= uris_.size() ? uris_[urid - 1].c_str() : nullptr;
}

// Without a plug-in, or when instantiation fails, instance_ stays null and Valid() is false.
Lv2Instance::Lv2Instance(LilvHost& host, double sampleRate) : host_(host) {
  const LilvPlugin* plugin = host.Plugin();
  if (plugin == nullptr) return;
  const uint32_t ports = lilv_plugin_get_num_ports(plugin);
  // Sized once, before any address is handed out: the plug-in keeps pointers into controls_, which
  // a later resize would leave dangling.
  controls_.assign(ports, 0.0f);
  audio_.assign(ports, false);
  std::vector<float> defaults(ports);
  lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
  LilvNode* audioClass = lilv_new_uri(host.World(), LV2_CORE__AudioPort);
  LilvNode* atomClass = lilv_new_uri(host.World(), LV2_ATOM__AtomPort);
  LilvNode* inputClass = lilv_new_uri(host.World(), LV2_CORE__InputPort);
  atomIn_.assign(kEditorBufferBytes / sizeof(uint64_t), 0);
  atomOut_.assign(kEditorBufferBytes / sizeof(uint64_t), 0);
  // Run appends here without allocating until 65536 bytes have gathered between two TakeHeard
  // calls.
  heard_.reserve(1 << 16);
  sequence_ = host.Map(LV2_ATOM__Sequence);
  chunk_ = host.Map(LV2_ATOM__Chunk);
  auto* in = reinterpret_cast<LV2_Atom_Sequence*>(atomIn_.data());
  // An empty sequence: an atom's size leaves out its own header but counts the sequence body's
  // fixed part, so it never starts at 0.
  in->atom = {sizeof(LV2_Atom_Sequence_Body), sequence_};
  instance_ = lilv_plugin_instantiate(plugin, sampleRate, host.Features());
  for (uint32_t p = 0; instance_ != nullptr && p < ports; ++p) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
    audio_[p] = lilv_port_is_a(plugin, port, audioClass);
    // Audio ports are connected in Process, anew for each block.
    if (audio_[p]) continue;
    if (lilv_port_is_a(plugin, port, atomClass)) {
      const bool input = lilv_port_is_a(plugin, port, inputClass);
      lilv_instance_connect_port(instance_, p, input ? atomIn_.data() : atomOut_.data());
      continue;
    }
    // NaN, which differs from itself, is lilv's mark for a port without a default; such a port
    // starts at 0.
    controls_[p] = defaults[p] == defaults[p] ? defaults[p] : 0.0f;
    lilv_instance_connect_port(instance_, p, &controls_[p]);
  }
  lilv_node_free(inputClass);
  lilv_node_free(atomClass);
  lilv_node_free(audioClass);
  if (instance_ != nullptr) lilv_instance_activate(instance_);
}

Lv2Instance::~Lv2Instance() {
  if (instance_ == nullptr) return;
  lilv_instance_deactivate(instance_);
  lilv_instance_free(instance_);
}

// The reference is to the float the plug-in itself reads, so a write counts from the next run. An
// unknown symbol yields a shared dummy, letting the caller's write go through after the failure is
// recorded.
float& Lv2Instance::Control(const char* symbol) {
  LilvNode* s = lilv_new_string(host_.World(), symbol);
  const LilvPort* port = lilv_plugin_get_port_by_symbol(host_.Plugin(), s);
  lilv_node_free(s);
  static float nowhere = 0.0f;
  if (port == nullptr) {
    ADD_FAILURE() << "no port " << symbol;
    return nowhere;
  }
  return controls_[lilv_port_get_index(host_.Plugin(), port)];
}

void Lv2Instance::Process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, size_t frames,
                          uint32_t block) {
  for (size_t done = 0; done < frames; done += block) {
    // The last block takes what is left: 100 frames in blocks of 32 run as 32, 32, 32 and 4.
    // `block` must be above 0, or `done` would never advance.
    const uint32_t n = static_cast<uint32_t>(frames - done < block ? frames - done : block);
    // Ports 0..3: in L, in R, out L, out R.
    lilv_instance_connect_port(instance_, 0, const_cast<float*>(inLeft + done));
    lilv_instance_connect_port(instance_, 1, const_cast<float*>(inRight + done));
    lilv_instance_connect_port(instance_, 2, outLeft + done);
    lilv_instance_connect_port(instance_, 3, outRight + done);
    Run(n);
  }
}

void Lv2Instance::Post(const LV2_Atom* message) {
  auto* in = reinterpret_cast<LV2_Atom_Sequence*>(atomIn_.data());
  const uint32_t size = sizeof(LV2_Atom) + message->size;
  // An event is an 8-byte time stamp, the atom header and the body, padded to 8 bytes so the next
  // one starts aligned. A 5-byte body gives a size of 13 and an event of 24.
  const uint32_t event = lv2_atom_pad_size(static_cast<uint32_t>(sizeof(int64_t)) + size);
  if (sizeof(LV2_Atom) + in->atom.size + event > kEditorBufferBytes) {
    ADD_FAILURE() << "the atom input is full";
    return;
  }
  auto* e = reinterpret_cast<LV2_Atom_Event*>(reinterpret_cast<uint8_t*>(in) + sizeof(LV2_Atom) + in->atom.size);
  // Every message is stamped with the block's first frame, so events stay in time order however
  // many are posted.
  e->time.frames = 0;
  std::memcpy(&e->body, message, size);
  in->atom.size += event;
}

// As a host runs: the output's capacity given, the input's messages heard
// once, the output's kept.
void Lv2Instance::Run(uint32_t frames) {
  auto* out = reinterpret_cast<LV2_Atom_Sequence*>(atomOut_.data());
  // By LV2 convention the host passes the room after the header as a Chunk, and the plug-in
  // overwrites it with a Sequence. A type still unchanged after the run therefore means nothing
  // was written.
  out->atom = {static_cast<uint32_t>(kEditorBufferBytes - sizeof(LV2_Atom)), chunk_};
  lilv_instance_run(instance_, frames);
  // Emptied only after the run. Rewriting the whole header also repairs a size or type that a test
  // changed through AtomInput().
  AtomInput().atom = {sizeof(LV2_Atom_Sequence_Body), sequence_};
  if (out->atom.type != sequence_) {
    ADD_FAILURE() << "the plug-in wrote no sequence";
    return;
  }
  LV2_ATOM_SEQUENCE_FOREACH(out, event) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&event->body);
    const uint32_t size = sizeof(LV2_Atom) + event->body.size;
    heard_.insert(heard_.end(), bytes, bytes + size);
    // Zero padding up to 8 bytes; TakeHeard steps by the same padded size, so the two must agree.
    heard_.resize(heard_.size() + lv2_atom_pad_size(size) - size);
  }
}

// Each message returned is the atom header and body without the padding. Clearing heard_ keeps its
// reserved capacity.
std::vector<std::vector<uint8_t>> Lv2Instance::TakeHeard() {
  std::vector<std::vector<uint8_t>> messages;
  for (size_t at = 0; at < heard_.size();) {
    LV2_Atom header;
    std::memcpy(&header, heard_.data() + at, sizeof header);
    const uint32_t size = sizeof(LV2_Atom) + header.size;
    messages.emplace_back(heard_.begin() + static_cast<std::ptrdiff_t>(at),
                          heard_.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += lv2_atom_pad_size(size);
  }
  heard_.clear();
  return messages;
}

// Runs in place on the split channels. A trailing sample without a partner is dropped: 7 samples
// in give 6 out.
std::vector<float> Lv2Instance::ProcessInterleaved(const std::vector<float>& in, uint32_t block) {
  const size_t frames = in.size() / 2;
  std::vector<float> l(frames), r(frames);
  for (size_t i = 0; i < frames; ++i) {
    l[i] = in[2 * i];
    r[i] = in[2 * i + 1];
  }
  Process(l.data(), r.data(), l.data(), r.data(), frames, block);
  std::vector<float> out(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    out[2 * i] = l[i];
    out[2 * i + 1] = r[i];
  }
  return out;
}

namespace {

const void* PortValue(const char* symbol, void* data, uint32_t* size, uint32_t* type) {
  auto* self = static_cast<std::pair<Lv2Instance*, LilvHost*>*>(data);
  // Static because lilv reads the value after the return; the next call overwrites it.
  static float value;
  value = self->first->Control(symbol);
  *size = sizeof(float);
  *type = self->second->Map(LV2_ATOM__Float);
  return &value;
}

void SetPortValue(const char* symbol, void* data, const void* value, uint32_t size, uint32_t) {
  auto* self = static_cast<std::pair<Lv2Instance*, LilvHost*>*>(data);
  // A value of another size is ignored and the port keeps what it had.
  if (size == sizeof(float)) std::memcpy(&self->first->Control(symbol), value, sizeof(float));
}

}  // namespace

// Joins the control values, fetched through PortValue, with what the plug-in's save() stores. An
// empty string means lilv could not build or write the state.
std::string Lv2Instance::SaveState() {
  std::pair<Lv2Instance*, LilvHost*> self{this, &host_};
  LilvState* state = lilv_state_new_from_instance(host_.Plugin(), instance_, host_.MapFeature(), nullptr, nullptr,
                                                  nullptr, nullptr, PortValue, &self, 0, host_.Features());
  if (state == nullptr) return "";
  char* text = lilv_state_to_string(host_.World(), host_.MapFeature(), host_.UnmapFeature(), state,
                                    "urn:karvelo:test#state", nullptr);
  std::string saved = text != nullptr ? text : "";
  lilv_free(text);
  lilv_state_free(state);
  return saved;
}

// False means only that the text could not be read as a state; the plug-in's own verdict is not
// reported here, unlike in RestoreProperty.
bool Lv2Instance::RestoreState(const std::string& saved) {
  LilvState* state = lilv_state_new_from_string(host_.World(), host_.MapFeature(), saved.c_str());
  if (state == nullptr) return false;
  std::pair<Lv2Instance*, LilvHost*> self{this, &host_};
  lilv_state_restore(state, instance_, SetPortValue, &self, 0, host_.Features());
  lilv_state_free(state);
  return true;
}

LV2_State_Status Lv2Instance::RestoreProperty(const void* value, size_t size, LV2_URID type) {
  struct Property {
    LilvHost* host;
    const void* value;
    size_t size;
    LV2_URID type;
  } property{&host_, value, size, type};
  // The callback must be a plain function pointer, so the lambda captures nothing and gets its
  // data through the handle. Any key but the settings' is answered as absent.
  auto retrieve = [](LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) -> const void* {
    auto* p = static_cast<Property*>(h);
    if (key != p->host->Map(kSettingsUri)) return nullptr;
    *size = p->size;
    *type = p->type;
    *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
    return p->value;
  };
  const auto* state =
      static_cast<const LV2_State_Interface*>(lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
  return state->restore(lilv_instance_get_handle(instance_), retrieve, &property, 0, host_.Features());
}

std::string Lv2Instance::SettingsText() {
  std::string text;
  auto store = [](LV2_State_Handle h, uint32_t, const void* value, size_t size, uint32_t, uint32_t) {
    // The stored size counts the terminating zero, which is left off: 5 bytes give 4 characters.
    // The key is not looked at, so the last property stored wins.
    static_cast<std::string*>(h)->assign(static_cast<const char*>(value), size > 0 ? size - 1 : 0);
    return LV2_STATE_SUCCESS;
  };
  const auto* state =
      static_cast<const LV2_State_Interface*>(lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
  state->save(lilv_instance_get_handle(instance_), store, &text, 0, host_.Features());
  return text;
}

}  // namespace kv::test
