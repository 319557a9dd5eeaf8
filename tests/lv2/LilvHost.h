// A small in-process LV2 host on lilv for the tests: the built bundle loaded
// into a world of its own, instances with every control port connected and
// the atom ports given sequences, the URID map and a log that records what
// the plug-in says, block-wise runs, and the state saved and restored the way
// hosts do it.
#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/log/log.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv::test {

class LilvHost {
 public:
  LilvHost();
  ~LilvHost();
  LilvHost(const LilvHost&) = delete;
  LilvHost& operator=(const LilvHost&) = delete;

  LilvWorld* World() const { return world_; }
  const LilvPlugin* Plugin() const { return plugin_; }
  LV2_URID Map(const char* uri);
  const char* Unmap(LV2_URID urid) const;
  LV2_URID_Map* MapFeature() { return &map_; }
  LV2_URID_Unmap* UnmapFeature() { return &unmap_; }
  const LV2_Feature* const* Features() const { return features_; }
  // What the plug-in logged, in order.
  std::string log;

 private:
  LilvWorld* world_ = nullptr;
  const LilvPlugin* plugin_ = nullptr;
  std::vector<std::string> uris_;
  LV2_URID_Map map_{};
  LV2_URID_Unmap unmap_{};
  LV2_Log_Log log_{};
  LV2_Feature mapFeature_{}, unmapFeature_{}, logFeature_{};
  const LV2_Feature* features_[4] = {};
};

class Lv2Instance {
 public:
  Lv2Instance(LilvHost& host, double sampleRate);
  ~Lv2Instance();
  Lv2Instance(const Lv2Instance&) = delete;
  Lv2Instance& operator=(const Lv2Instance&) = delete;

  bool Valid() const { return instance_ != nullptr; }
  // A control port by symbol; fails the test for an unknown symbol.
  float& Control(const char* symbol);
  // A message for the atom input at the next run.
  void Post(const LV2_Atom* message);
  // The atom input as the next run sees it, for a test to damage.
  LV2_Atom_Sequence& AtomInput() { return *reinterpret_cast<LV2_Atom_Sequence*>(atomIn_.data()); }
  // The messages of the atom output since the last call, in order.
  std::vector<std::vector<uint8_t>> TakeHeard();
  // Runs `frames` frames of separate channels in blocks of `block` frames
  // (the output may be the input).
  void Process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, size_t frames,
               uint32_t block);
  // Interleaved in, interleaved out.
  std::vector<float> ProcessInterleaved(const std::vector<float>& in, uint32_t block);

  // The state as a host saves it (lilv's Turtle text), and back.
  std::string SaveState();
  bool RestoreState(const std::string& saved);
  // The plug-in's restore() given one property value directly.
  LV2_State_Status RestoreProperty(const void* value, size_t size, LV2_URID type);
  // The settings text the state holds.
  std::string SettingsText();

  LilvInstance* Raw() const { return instance_; }

 private:
  LilvHost& host_;
  LilvInstance* instance_ = nullptr;
  void Run(uint32_t frames);

  std::vector<float> controls_;
  std::vector<bool> audio_;
  // The atom ports' sequences (8-byte aligned), what the input holds next
  // and what the output said, kept without allocating while the plug-in runs.
  std::vector<uint64_t> atomIn_, atomOut_;
  std::vector<uint8_t> heard_;  // each message padded to 8 bytes
  LV2_URID sequence_ = 0, chunk_ = 0;
};

}  // namespace kv::test
