// The module under load from the host's three threads at once, through its
// four exports: the audio thread runs buffers of random sizes on several
// assignments, the window thread sends automation, chunk writes and reads
// (both forms, whole and damaged), rate changes, starts and editor openings,
// and the position thread draws the meters. Run under the sanitizers, whose reports
// are the main finding; the checks here are what the host sees.
//
// KV_STRESS_SECONDS sets the length (a few seconds in the suite; `./kv
// stress` runs it at length).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "params/ParamTable.h"
#include "settings/ChunkWords.h"
#include "tests/module/ExportedModule.h"

namespace kv::test {
namespace {

constexpr int kAssignments = 4;
// A quiet input, so that the loudest setting automation can reach (trim
// +12.5 dB, five bands at +18 dB) stays far inside 32 bits; a margin of
// 24 dB more covers the cut bands' overshoot and the fades.
constexpr int32_t kInputPeak = 256;
const double kOutputBound = kInputPeak * std::pow(10.0, (12.5 + 5 * 18 + 24) / 20);

double StressSeconds() {
  const char* text = std::getenv("KV_STRESS_SECONDS");
  return text != nullptr && *text != 0 ? std::atof(text) : 2.0;
}

// A start drops at most the high-quality latency, 67 frames, from the
// buffers that follow it.
constexpr uint64_t kLatencyBytes = 536;

struct Findings {
  std::atomic<int> wrongByteCounts{0}, samplesOutOfRange{0}, chunksChanged{0}, damagedTaken{0};
  std::atomic<long> buffers{0}, commands{0};
  // Per assignment, read once the threads have ended: the bytes its buffers
  // did not deliver, and its starts.
  uint64_t shortfall[kAssignments] = {};
  uint64_t starts[kAssignments] = {};
};

void AudioThread(ExportedModule& module, const std::atomic<bool>& stop, std::atomic<uint32_t>& position,
                 Findings& found) {
  std::mt19937 rng(11);
  std::vector<int32_t> frames(2 * 4096);
  uint32_t at = 0;
  while (!stop.load()) {
    const auto slot = static_cast<int32_t>(rng() % kAssignments);
    const uint32_t count = 1 + rng() % 4096;
    for (uint32_t i = 0; i < 2 * count; ++i) frames[i] = static_cast<int32_t>(rng() % (2 * kInputPeak)) - kInputPeak;
    const uint32_t delivered = module.Process(slot, frames.data(), count, at);
    if (delivered > 8 * count || delivered % 8 != 0) found.wrongByteCounts.fetch_add(1);
    else found.shortfall[slot] += 8 * count - delivered;
    for (uint32_t i = 0; i < delivered / 4; ++i)
      if (std::fabs(static_cast<double>(frames[i])) > kOutputBound) found.samplesOutOfRange.fetch_add(1);
    at += count;
    position.store(at);
    found.buffers.fetch_add(1);
  }
}

void PositionThread(ExportedModule& module, const std::atomic<bool>& stop, const std::atomic<uint32_t>& position) {
  while (!stop.load()) {
    module.ChangePosition(position.load());
    std::this_thread::yield();
  }
}

std::vector<uint8_t> Copy(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// One command or command sequence of the host's window thread.
void WindowStep(ExportedModule& module, std::mt19937& rng, Findings& found) {
  const auto slot = static_cast<int32_t>(rng() % kAssignments);
  FxPlugInInfo& record = module.Record();
  switch (rng() % 9) {
    case 0:
    case 1: {  // automation
      const auto p = static_cast<int>(rng() % kParamCount);
      const int32_t value = Info(p).minimum + static_cast<int32_t>(rng() % (Info(p).maximum - Info(p).minimum + 1));
      module.Command(commandReloadLive, rng() % 2 == 0 ? -1 : slot, slot);
      module.Set(slot, slot, p, value, rng() % 2 == 0);
      record.cmdIndex = p;
      record.cmdValue = value;
      constexpr HostCommand kAfterSet[] = {commandRefreshEditor, commandApplyChanges, commandSetAndApplyWord,
                                           commandRedrawWord};
      module.Command(kAfterSet[rng() % 4], slot, slot);
      break;
    }
    case 2: {  // all assignments: written, read, written again
      const std::vector<uint8_t> first = Copy(module.WriteChunk(-1));
      if (module.RestoreChunk(first, -1) != 0 || Copy(module.WriteChunk(-1)) != first) found.chunksChanged.fetch_add(1);
      break;
    }
    case 3: {  // one assignment: the same
      const std::vector<uint8_t> first = Copy(module.WriteChunk(slot));
      if (module.RestoreChunk(first, slot) != 0 || Copy(module.WriteChunk(slot)) != first)
        found.chunksChanged.fetch_add(1);
      break;
    }
    case 4: {  // damaged: a slot word, a header (all the single form can tell)
      const std::vector<uint8_t> good = Copy(module.WriteChunk(-1));
      std::vector<uint8_t> damaged = good, badHeader = good;
      PutWord(damaged, 32 + 312 * (rng() % kAssignments), rng() % 2 == 0 ? 64 : -7);
      badHeader[rng() % 32] ^= 0x20;
      if (module.RestoreChunk(damaged, -1) != 1 || module.RestoreChunk(badHeader, slot) != 1)
        found.damagedTaken.fetch_add(1);
      if (Copy(module.WriteChunk(-1)) != good) found.chunksChanged.fetch_add(1);
      break;
    }
    case 5: {  // a rate change
      const int32_t rates[] = {44100, 48000, 96000};
      module.Command(commandSampleRateChanged, rates[rng() % 3]);
      break;
    }
    case 6:
      record.cmdIndex = 0;
      module.Command(commandOpenEditor, slot, slot);
      break;
    case 7:  // a start while the assignment's buffers run
      record.runState = static_cast<int32_t>(rng() % 2);
      module.Command(commandStart, slot, slot);
      ++found.starts[slot];
      break;
    default: module.Command(commandCloseEditor); break;
  }
  found.commands.fetch_add(1);
}

TEST(ModuleStress, ThreeHostThreadsAtOnce) {
  ExportedModule module;
  module.Init(48000);
  for (int32_t channel = 0; channel < kAssignments; ++channel) {
    ASSERT_EQ(module.Create(channel), channel);
    module.Set(channel, channel, b4Mode, 1);
    module.Set(channel, channel, b4Gain, 100);
    module.Record().runState = 1;
    module.Command(commandStart, channel, channel);
    // New at 48 kHz, so in high quality: the first 67 frames are latency;
    // after them every byte comes back.
    std::vector<int32_t> frames(2 * 1000);
    ASSERT_EQ(module.Process(channel, frames.data(), 1000, 0), (1000 - 67) * 8);
  }
  Findings found;
  std::atomic<bool> stop{false};
  std::atomic<uint32_t> position{0};
  std::thread audio(AudioThread, std::ref(module), std::cref(stop), std::ref(position), std::ref(found));
  std::thread meters(PositionThread, std::ref(module), std::cref(stop), std::cref(position));
  std::mt19937 rng(5);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(StressSeconds());
  while (std::chrono::steady_clock::now() < end) WindowStep(module, rng, found);
  stop.store(true);
  audio.join();
  meters.join();

  std::printf("%ld buffers, %ld window-thread steps\n", found.buffers.load(), found.commands.load());
  EXPECT_GT(found.buffers.load(), 0);
  EXPECT_GT(found.commands.load(), 0);
  EXPECT_EQ(found.wrongByteCounts.load(), 0);
  for (int s = 0; s < kAssignments; ++s)
    EXPECT_LE(found.shortfall[s], kLatencyBytes * found.starts[s]) << "assignment " << s << " lost more than latency";
  EXPECT_EQ(found.samplesOutOfRange.load(), 0);
  EXPECT_EQ(found.chunksChanged.load(), 0);
  EXPECT_EQ(found.damagedTaken.load(), 0);
  EXPECT_GT(module.codesReceived.load(), 0);
}

}  // namespace
}  // namespace kv::test
