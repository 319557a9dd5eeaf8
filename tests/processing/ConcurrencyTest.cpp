// Parameter application on one thread while another processes, on the core
// alone (no host record), so it runs in any bitness and under
// ThreadSanitizer: the audio side must never see a torn design or race.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "dsp/BufferProcessor.h"
#include "params/ApplyParameter.h"
#include "params/BufferDesigns.h"
#include "params/OfflineEnvironment.h"
#include "params/ParamTable.h"
#include "tests/processing/AssignmentCore.h"

namespace kv {
namespace {

using Core = test::AssignmentCore;

// Calls change(0), change(1), ... on its own thread until it is destroyed.
class Changer {
 public:
  template <typename Change>
  explicit Changer(Change change)
      : thread_([this, change] {
          for (int i = 0; !done_.load(std::memory_order_relaxed); ++i) change(i);
        }) {}
  ~Changer() {
    done_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

TEST(Concurrency, DesignsAndModesChangeWhileBuffersRun) {
  Core core;
  auto& [live, derived, coefficients, process, a, env] = core;
  ApplyParameter(env, 0, a, -1);
  live.Set(b4Mode, modeLR);
  live.Set(b2Mode, modeM);
  ApplyParameter(env, 0, a, b4Mode);

  Changer changer([&](int i) {
    live.Set(b4Gain, i % 145);
    ApplyParameter(env, 0, a, b4Gain);
    live.Set(b4Freq, (i * 37) % 365);
    ApplyParameter(env, 0, a, b4Freq);
    live.Set(b2Mode, i % 6);
    ApplyParameter(env, 0, a, b2Mode);
  });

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
    PairSections(s);
    ProcessBuffer(process, s, dither, buffer.data(), static_cast<uint32_t>(buffer.size() * 4));
    // Retuning a +18 dB peak every few samples rings, but only a torn or
    // unstable design would run away towards the 32-bit limits.
    for (int32_t x : buffer) ASSERT_LT(std::abs(x), 1 << 28);
  }
}

// Takes a buffer's designs as the module does, into settings kept between
// buffers, or into a plain settings object, which takes every section each time.
class DesignTaker {
 public:
  DesignTaker(AssignmentParams a, bool keep) : a_(a), keep_(keep) {}
  BufferSettings& Settings() { return keep_ ? kept_.settings : plain_; }
  const BufferSettings& Take() {
    if (keep_)
      TakeBufferDesigns(a_, kept_);
    else
      TakeBufferDesigns(a_, plain_);
    return Settings();
  }

 private:
  AssignmentParams a_;
  bool keep_;
  BufferSettings plain_;
  KeptSettings kept_;
};

// The steps of a redesign for the other rate as the audio thread may see
// them between two buffers: the rate word moved but nothing redesigned, one
// band redesigned for the new rate, a slope redesigned halfway, all done.
TEST(Concurrency, BuffersTakeDesignsOfOneRateAndOneSlopeOnly) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept settings" : "plain settings");
    Core core;
    auto& [live, derived, coefficients, process, a, env] = core;
    ApplyParameter(env, 0, a, -1);
    DesignTaker taker(a, keep);
    const BufferSettings atBaseRate = taker.Take();
    EXPECT_EQ(taker.Take().sections[kB4], atBaseRate.sections[kB4]) << "nothing published in between";

    live.Set(hq, 1);
    live.Set(b4Freq, 200);
    DesignBand(48000, a, 4);
    const BufferSettings* s = &taker.Take();
    EXPECT_EQ(s->hq, 0);
    EXPECT_EQ(s->trimTarget, 1.0);
    EXPECT_EQ(s->sections[kB4], atBaseRate.sections[kB4]) << "a design for the other rate";

    ApplyParameter(env, 0, a, hq);
    s = &taker.Take();
    EXPECT_EQ(s->hq, 1);
    EXPECT_EQ(s->trimTarget, derived.trimTarget.load());
    EXPECT_EQ(s->trimTarget, 2.0);
    for (int i = 0; i < kSectionCount; ++i) EXPECT_EQ(s->sections[i], coefficients.Section(i).digital) << i;

    const BufferSettings atTwelve = *s;
    live.Set(b7Slope, 3);
    FilterSection first = coefficients.Section(kB7First);
    first.digital.b0 = 0.5;
    coefficients.Store(kB7First, first, 1, 3);  // the repeated section not yet
    s = &taker.Take();
    EXPECT_EQ(s->b7Slope, 1);
    EXPECT_EQ(s->sections[kB7First], atTwelve.sections[kB7First]);
    EXPECT_EQ(taker.Take().sections[kB7First], atTwelve.sections[kB7First]) << "the same halfway state again";
    ApplyParameter(env, 0, a, b7Slope);
    s = &taker.Take();
    EXPECT_EQ(s->b7Slope, 3);
    EXPECT_EQ(s->sections[kB7Repeated], coefficients.Section(kB7Repeated).digital);
  }
}

// Kept settings over buffers: a publication after some buffers reaches the
// next one, sections and their lane pairs; a trim change, which publishes
// nothing, too; and a fresh object takes everything, though nothing was
// published since another object took it all.
TEST(Concurrency, KeptSettingsFollowEveryPublicationAndTheTrim) {
  Core core;
  auto& [live, derived, coefficients, process, a, env] = core;
  live.Set(hq, 1);
  live.Set(b1Slope, 3);
  ApplyParameter(env, 0, a, -1);
  KeptSettings kept;
  for (int buffer = 0; buffer < 3; ++buffer) TakeBufferDesigns(a, kept);

  live.Set(b4Gain, 20);
  ApplyParameter(env, 0, a, b4Gain);
  TakeBufferDesigns(a, kept);
  const DigitalCoefficients& b4 = coefficients.Section(kB4).digital;
  EXPECT_EQ(kept.settings.sections[kB4], b4);
  double lanes[2];
  _mm_storeu_pd(lanes, kept.settings.paired[kB4].a1);
  EXPECT_EQ(lanes[0], b4.a1);
  EXPECT_EQ(lanes[1], b4.a1);

  live.Set(trim, 10);
  ApplyParameter(env, 0, a, trim);
  TakeBufferDesigns(a, kept);
  EXPECT_EQ(kept.settings.trimTarget, derived.trimTarget.load());
  EXPECT_NE(kept.settings.trimTarget, 2.0);

  KeptSettings fresh;
  TakeBufferDesigns(a, fresh);
  EXPECT_EQ(fresh.settings.hq, 1);
  EXPECT_EQ(fresh.settings.b1Slope, 3);
  EXPECT_EQ(fresh.settings.trimTarget, kept.settings.trimTarget);
  for (int i = 0; i < kSectionCount; ++i) {
    EXPECT_EQ(fresh.settings.sections[i], coefficients.Section(i).digital) << i;
    EXPECT_EQ(std::memcmp(&fresh.settings.paired[i], &kept.settings.paired[i], sizeof(PairedCoefficients)), 0) << i;
  }
}

// HQ switched on another thread as fast as it can while the cut slopes
// change, so that buffers meet every stage of a redesign, for
// ThreadSanitizer to watch: every setting visited passes a sine at unity
// gain (peaks and shelves at 0 dB, the cuts far from it), and starts from
// rest at nearly every buffer with the slopes moving under the cuts'
// memories ring to about 2.4 times the input's amplitude, so four times
// bounds every output sample; a torn or runaway design goes beyond. What a
// switch does, step by step, RateSwitchTest shows; which designs a buffer
// takes while another thread redesigns, the test above. Settings kept over
// buffers must follow as closely as ones taken anew for each.
TEST(Concurrency, SwitchingHighQualityWhileDesignsChangeStaysBounded) {
  using Processor = uint32_t (*)(ProcessState&, const BufferSettings&, Dither&, int32_t*, uint32_t);
  for (const Processor process : {&ProcessBuffer, &FastProcessBuffer})
    for (const bool keep : {false, true}) {
      SCOPED_TRACE(keep ? "kept settings" : "settings taken anew");
      Core core;
      auto& [live, derived, coefficients, state, a, env] = core;
      live.Set(hq, 1);
      int32_t modes[8] = {};
      for (int band = 1; band <= 7; ++band) live.Set(ModeParam(band), modes[band] = modeLR);
      ApplyParameter(env, 0, a, -1);
      PrepareForStart(state, modes, derived.trimTarget.load(), 536);

      Changer switcher([&](int i) {
        live.Set(hq, 1 - live.Get(hq));
        ApplyParameter(env, 0, a, hq);
        // Steep slopes exist at the doubled rate only.
        live.Set(b1Slope, live.Get(hq) == 1 ? i % 4 : i % 2);
        ApplyParameter(env, 0, a, b1Slope);
        live.Set(b7Slope, live.Get(hq) == 1 ? (i / 3) % 4 : (i / 3) % 2);
        ApplyParameter(env, 0, a, b7Slope);
      });

      constexpr double kAmplitude = 1e6;
      Dither dither;
      dither.Seed(1);
      std::vector<int32_t> buffer(2 * 256);
      int32_t loudest = 0;
      std::optional<DesignTaker> taker;
      for (int b = 0; b < 1500; ++b) {
        for (size_t i = 0; i < buffer.size(); i += 2)
          buffer[i] = buffer[i + 1] =
              static_cast<int32_t>(std::lround(kAmplitude * std::sin(0.05 * static_cast<double>(i / 2 + b * 256))));
        if (!keep || !taker) taker.emplace(a, keep);
        BufferSettings& s = taker->Settings();
        for (int band = 1; band <= 7; ++band) s.mode[band] = LiveWord(live, ModeParam(band));
        taker->Take();
        s.trimCoefficient = std::exp(-4.6051702 / (0.02 * 48000));
        s.fadeLength = 1920;
        const uint32_t delivered = process(state, s, dither, buffer.data(), static_cast<uint32_t>(buffer.size() * 4));
        for (uint32_t i = 0; i < delivered / 4; ++i) loudest = std::max(loudest, std::abs(buffer[i]));
      }
      EXPECT_LE(loudest, 4 * kAmplitude) << (process == &ProcessBuffer ? "reference" : "fast path");
    }
}

}  // namespace
}  // namespace kv
