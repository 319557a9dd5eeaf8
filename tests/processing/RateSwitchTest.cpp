// High quality switched while an assignment runs, one buffer at a time: at
// the first buffer of the other rate the trim takes the rate's factor at
// once, the section memories and the decimator's history start from rest,
// and every band that runs fades in from its dry input. Each step is seen in
// the processing state after one frame, on both processors, both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/BufferProcessor.h"
#include "params/ApplyParameter.h"
#include "params/BufferDesigns.h"
#include "params/OfflineEnvironment.h"
#include "params/ParamTable.h"
#include "tests/processing/AssignmentCore.h"

namespace kv {
namespace {

using Processor = uint32_t (*)(ProcessState&, const BufferSettings&, Dither&, int32_t*, uint32_t);
constexpr uint32_t kFadeLength = 960;  // kept from a start at 48 kHz

// One assignment at 48 kHz with B4 a +12 dB peak at 1 kHz, on in LR: its
// memories ring with the tone, and it is the only band that runs.
struct Running : test::AssignmentCore {
  Dither dither;
  int32_t modes[8] = {};

  explicit Running(int32_t quality) {
    live.Set(hq, quality);
    live.Set(b4Gain, *TextToValue(b4Gain, "12.00"));
    live.Set(b4Freq, *TextToValue(b4Freq, "1k0"));
    live.Set(b4Mode, modeLR);
    for (int band = 1; band <= 7; ++band) modes[band] = live.Get(ModeParam(band));
    ApplyParameter(env, 0, a, -1);
    PrepareForStart(state, modes, derived.trimTarget.load(), 0);
    dither.Seed(1);
  }
  BufferSettings Settings() {
    BufferSettings s;
    std::copy(std::begin(modes), std::end(modes), s.mode);
    TakeBufferDesigns(a, s);
    s.trimCoefficient = std::exp(-4.6051702 / (0.02 * 48000));
    s.fadeLength = kFadeLength;
    return s;
  }
  void Process(Processor process, std::vector<int32_t> frames) {
    process(state, Settings(), dither, frames.data(), static_cast<uint32_t>(frames.size() * 4));
  }
};

std::vector<int32_t> Tone(size_t frames) {
  std::vector<int32_t> v(2 * frames);
  for (size_t i = 0; i < frames; ++i)
    v[2 * i] = v[2 * i + 1] = static_cast<int32_t>(std::lround(1e6 * std::sin(0.1309 * static_cast<double>(i))));
  return v;
}

TEST(RateSwitch, TheFirstBufferAtTheOtherRateStartsFromRestWithTheTrimRescaledAndTheBandsFadingIn) {
  for (const Processor process : {&ProcessBuffer, &FastProcessBuffer})
    for (const int32_t from : {0, 1}) {
      const int32_t to = 1 - from;
      SCOPED_TRACE(std::string(process == &ProcessBuffer ? "reference" : "fast path") + ", hq " +
                   std::to_string(from) + " to " + std::to_string(to));
      const std::vector<int32_t> frame = {700000, -300000};

      // What a start at the new rate gives after the same frame, with B4
      // switched on at once.
      Running fresh(to);
      fresh.state.RequestFadeRestart(4);
      fresh.Process(process, frame);

      Running running(from);
      for (int buffer = 0; buffer < 8; ++buffer) running.Process(process, Tone(256));
      ASSERT_EQ(running.state.trimCurrent, from == 1 ? 2.0 : 1.0);
      running.live.Set(hq, to);
      ApplyParameter(running.env, 0, running.a, hq);
      running.Process(process, frame);

      // The trim's factor of 2 taken at once, not glided towards.
      EXPECT_EQ(running.state.trimCurrent, to == 1 ? 2.0 : 1.0);
      EXPECT_EQ(running.state.trimCurrent, fresh.state.trimCurrent);
      // Memories and history hold only the new frame, as after a start.
      EXPECT_EQ(std::memcmp(running.state.sections, fresh.state.sections, sizeof fresh.state.sections), 0)
          << "section memories";
      EXPECT_EQ(std::memcmp(running.state.ring, fresh.state.ring, sizeof fresh.state.ring), 0) << "the rings";
      EXPECT_EQ(running.state.ringPosition, fresh.state.ringPosition);
      ASSERT_EQ(running.state.historyEnd, fresh.state.historyEnd);
      EXPECT_EQ(std::memcmp(running.state.history, fresh.state.history, sizeof fresh.state.history[0] * fresh.state.historyEnd),
                0)
          << "the history line";
      // B4 fades in from dry, a step a pass; the bands that are off do not.
      EXPECT_EQ(running.state.fadeCounter[4], kFadeLength - (to == 1 ? 2 : 1));
      EXPECT_EQ(running.state.fadeCounter[4], fresh.state.fadeCounter[4]);
      for (int band : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(running.state.fadeCounter[band], 0u) << band;
    }
}

// A buffer at the rate the last one ran at changes none of it.
TEST(RateSwitch, ABufferAtTheSameRateKeepsMemoriesTrimAndFades) {
  for (const Processor process : {&ProcessBuffer, &FastProcessBuffer}) {
    Running running(0);
    for (int buffer = 0; buffer < 4; ++buffer) running.Process(process, Tone(256));
    running.live.Set(hq, 0);
    ApplyParameter(running.env, 0, running.a, hq);
    const ProcessState& st = running.state;
    const SectionStates before = st.sections[StateIndexOfBand(4)];
    running.Process(process, {0, 0});
    EXPECT_NE(st.sections[StateIndexOfBand(4)].x2[0], 0.0) << "the tone's history goes on";
    EXPECT_EQ(st.sections[StateIndexOfBand(4)].x2[0], before.x1[0]);
    EXPECT_EQ(st.fadeCounter[4], 0u);
    EXPECT_EQ(st.trimCurrent, 1.0);
  }
}

}  // namespace
}  // namespace kv
