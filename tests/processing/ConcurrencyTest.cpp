// Parameter application on one thread while another processes, on the core
// alone (no host record), so it runs in any bitness and under
// ThreadSanitizer: the audio side must never see a torn design or race.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "dsp/BufferProcessor.h"
#include "params/ApplyParameter.h"
#include "params/OfflineEnvironment.h"
#include "params/ParamTable.h"

namespace kv {
namespace {

TEST(Concurrency, DesignsAndModesChangeWhileBuffersRun) {
  ParamBlock live;
  for (int p = 0; p < kParamCount; ++p) live.Set(p, Info(p).defaultValue);
  DerivedValues derived;
  CoefficientStore coefficients;
  ProcessState process;
  AssignmentParams a{live, derived, coefficients, process};
  OfflineEnvironment env(48000, 1);
  ApplyParameter(env, 0, a, -1);
  live.Set(b4Mode, modeLR);
  live.Set(b2Mode, modeM);
  ApplyParameter(env, 0, a, b4Mode);

  std::atomic<bool> done{false};
  struct JoinOnExit {
    std::atomic<bool>& done;
    std::thread thread;
    ~JoinOnExit() {
      done = true;
      thread.join();
    }
  } changer{done, std::thread([&] {
    for (int i = 0; !done.load(std::memory_order_relaxed); ++i) {
      live.Set(b4Gain, i % 145);
      ApplyParameter(env, 0, a, b4Gain);
      live.Set(b4Freq, (i * 37) % 365);
      ApplyParameter(env, 0, a, b4Freq);
      live.Set(b2Mode, i % 6);
      ApplyParameter(env, 0, a, b2Mode);
    }
  })};

  Dither dither;
  dither.Seed(1);
  std::vector<int32_t> buffer(512);
  for (int b = 0; b < 400; ++b) {
    for (size_t i = 0; i < buffer.size(); ++i)
      buffer[i] = static_cast<int32_t>(std::lround(1e6 * std::sin(0.05 * static_cast<double>(i + b * 256))));
    BufferSettings s;
    for (int band = 1; band <= 7; ++band) s.mode[band] = LiveWord(live, ModeParam(band));
    s.trimTarget = derived.trimTarget.load(std::memory_order_relaxed);
    s.trimCoefficient = 0.99;
    s.fadeLength = 960;
    coefficients.Snapshot(s.sections);
    ProcessBuffer(process, s, dither, buffer.data(), static_cast<uint32_t>(buffer.size() * 4));
    // Retuning a +18 dB peak every few samples rings, but only a torn or
    // unstable design would run away towards the 32-bit limits.
    for (int32_t x : buffer) ASSERT_LT(std::abs(x), 1 << 28);
  }
}

}  // namespace
}  // namespace kv
