// The instance's words and its saved state: what a host sets reads back,
// the state restores every word (the A/B memories and the editor's words
// too), a restore reports exactly the words it changed, and a refused state
// changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "instance/HostParameters.h"
#include "instance/Instance.h"
#include "params/ParamTable.h"
#include "params/StartWords.h"
#include "tests/instance/InstanceDriver.h"
#include "tests/lv2/Signals.h"

namespace kv {
namespace {

constexpr uint32_t kRate = 48000;

// The text is taken by its returned length, not up to a terminator; a length of 0 counts as a
// failure to save. Comparing two of these texts is how the tests below tell whether any saved word
// differs.
std::string Saved(const Instance& instance) {
  char text[8192];
  const size_t length = instance.SaveText(text);
  EXPECT_GT(length, 0u);
  return std::string(text, length);
}

bool Restore(Instance& instance, const std::string& text, PresetStatus& status) {
  return instance.RestoreText({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, status);
}

// Every parameter but dither away from its default, and the editor's words.
void SetEverything(Instance& instance) {
  for (int i = 0; i < kHostParameterCount; ++i) {
    if (HostParameterAt(i).kind == HostParameterKind::Dither) continue;
    // Starts one step past the default and moves on by 7 for each row, wrapped to the valid steps,
    // so that the rows get varied values. With two values, default step 0 and i = 1 this gives (0
    // + 1 + 7) % 2 = 0, the default again, and the next line then takes the step after it.
    const int32_t step = (StepOfValue(i, DefaultValue(i)) + 1 + 7 * i) % (StepCount(i) + 1);
    instance.SetParameter(i, ValueAtStep(i, step) == DefaultValue(i) ? ValueAtStep(i, step + 1) : ValueAtStep(i, step));
  }
  PortlessWords w;
  w.abSelect = 1;
  w.graphRange = 2;
  // heldMemory is indexed by word number. The whole memory gets valid values first, then two words
  // get values of their own, so that a memory restored to the wrong place would show.
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) w.heldMemory[p] = Info(p).defaultValue;
  w.heldMemory[b4Gain] = 100;
  w.heldMemory[b2Mode] = modeS;
  instance.TakePortlessWords(w);
}

TEST(InstanceWords, SetParametersReadBackInRange) {
  Instance instance(kRate);
  for (int i = 0; i < kHostParameterCount; ++i) EXPECT_EQ(instance.ParameterValue(i), DefaultValue(i));
  const int gain = HostParameterOfWord(b4Gain), quality = HostParameterOfWord(hq);
  instance.SetParameter(gain, 1000);  // beyond the range: its end
  EXPECT_EQ(instance.ParameterValue(gain), Info(b4Gain).maximum);
  instance.SetParameter(kHostParameterCount - 1, 1);
  EXPECT_EQ(instance.ParameterValue(kHostParameterCount - 1), 1) << "dither";
  const std::string before = Saved(instance);
  // Just below, just above and far beyond the valid rows: setting is ignored and reading gives 0.
  for (const int none : {-1, kHostParameterCount, 1 << 30}) {
    instance.SetParameter(none, 3);
    EXPECT_EQ(instance.ParameterValue(none), 0);
  }
  EXPECT_EQ(Saved(instance), before) << "a parameter that is none changes nothing";
  float silence[2][64] = {};
  // One processed block is enough to make the instance count as running.
  instance.Process(silence[0], silence[1], silence[0], silence[1], 64);
  // Running, a quality change fades first; the parameter reads as set at once.
  instance.SetParameter(quality, 0);
  EXPECT_EQ(instance.ParameterValue(quality), 0);
  // ParameterValue gives what the host asked for, Word what the processing still uses; for hq the
  // two differ until the fade-out has ended.
  EXPECT_EQ(instance.Word(hq), 1);
  EXPECT_EQ(instance.TakeChangedWords(), 0u) << "the host's own changes are not reported back";
}

TEST(InstanceState, RestoresEveryWordAndReportsWhatItChanged) {
  Instance source(kRate);
  SetEverything(source);
  const std::string text = Saved(source);

  Instance restored(kRate);
  PresetStatus status;
  ASSERT_TRUE(Restore(restored, text, status)) << status.message;
  // Equal texts show that every saved word came through the restore and that saving it again gives
  // the same bytes.
  EXPECT_EQ(Saved(restored), text);
  for (int i = 0; i < kHostParameterCount; ++i) {
    if (HostParameterAt(i).kind == HostParameterKind::Dither) continue;
    EXPECT_EQ(restored.ParameterValue(i), source.ParameterValue(i)) << HostParameterAt(i).name;
  }
  EXPECT_EQ(restored.PortlessWordsNow(), source.PortlessWordsNow());

  // One bit for each word, set where the source differs from the start words a new instance has at
  // this rate. For hq the requested value is taken, since Word may still give the one in use.
  uint64_t expected = 0;
  for (int p = 0; p < kParamCount; ++p)
    if ((p != hq ? source.Word(p) : source.ParameterValue(HostParameterOfWord(hq))) != StartWord(p, kRate))
      expected |= uint64_t{1} << p;
  EXPECT_EQ(restored.TakeChangedWords(), expected);
  // Taking the changes clears them, so each is reported once.
  EXPECT_EQ(restored.TakeChangedWords(), 0u);
  ASSERT_TRUE(Restore(restored, text, status));
  EXPECT_EQ(restored.TakeChangedWords(), 0u) << "the same state again changes nothing";
}

// A restored state sounds as the same words set by the host.
TEST(InstanceState, RestoredSoundsAsTheWordsSet) {
  // Dither stays off in both, as SetEverything leaves it alone; its noise would make an exact
  // comparison impossible without equal seeds.
  Instance set(kRate), restored(kRate);
  SetEverything(set);
  PresetStatus status;
  ASSERT_TRUE(Restore(restored, Saved(set), status));
  const std::vector<float> in = test::ToFloat(test::TestSignal24(6000, kRate));
  test::Channels a = test::Split(in), b = test::Split(in);
  test::ProcessInBlocks(set, a, {512});
  // Other block sizes than the first instance's on purpose: the sound must not depend on how the
  // host divides it.
  test::ProcessInBlocks(restored, b, {333});
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.right, b.right);
}

TEST(InstanceState, ARefusedStateChangesNothing) {
  Instance instance(kRate);
  // Moves two words off their defaults, so that a refused state that reset the instance would be
  // noticed as well.
  test::SetWords(instance, "b4Gain=6.00 b4Mode=LR");
  const std::string before = Saved(instance);
  Instance other(kRate);
  SetEverything(other);
  const std::string good = Saved(other);
  // The first text is cut in half and so begins with many good words, which must not be applied
  // before the whole has been accepted. The second has a value that is no number, the third isn't
  // a preset at all.
  for (const std::string& bad :
       {good.substr(0, good.size() / 2), std::string("KARVELO EQUALIZER PRESET 003\nb4Gain = loud\nend\n"),
        std::string("not a preset")}) {
    PresetStatus status;
    EXPECT_FALSE(Restore(instance, bad, status));
    EXPECT_NE(std::strlen(status.message), 0u);
    EXPECT_EQ(Saved(instance), before);
    EXPECT_EQ(instance.TakeChangedWords(), 0u);
  }
}

}  // namespace
}  // namespace kv
