// The editor's link to an instance in the same process: edits wait for the
// thread that sets the instance's words, read back meanwhile, and none is
// lost to a take running at the same time.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "instance/DirectInstanceLink.h"
#include "instance/HostParameters.h"
#include "instance/Instance.h"
#include "params/ParamTable.h"

namespace kv {
namespace {

struct Reports final : EditorReports {
  std::vector<std::string> calls;
  void GestureBegan(int row) override { calls.push_back(std::string("+") + Symbol(row)); }
  void ParameterEdited(int row, int32_t v) override {
    calls.push_back(std::string(Symbol(row)) + "=" + std::to_string(v));
  }
  void GestureEnded(int row) override { calls.push_back(std::string("-") + Symbol(row)); }
};

TEST(DirectInstanceLink, AnEditReadsBackAndReachesTheInstanceWhenTaken) {
  const struct {
    int word;
    int32_t set, taken;  // taken: in range
  } cases[] = {{b2Gain, 70, 70}, {b2Mode, 99, ClampToRange(b2Mode, 99)}, {hq, 1, 1}, {bypass, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Info(c.word).name);
    Instance instance(48000);
    DirectInstanceLink link(instance);
    const int row = HostParameterOfWord(c.word);
    const int32_t before = instance.ParameterValue(row);
    link.SetWord(c.word, c.set);
    EXPECT_EQ(link.Word(c.word), c.taken);
    EXPECT_EQ(instance.ParameterValue(row), before) << "the instance is the audio thread's";
    link.TakeEdits();
    EXPECT_EQ(instance.ParameterValue(row), c.taken);
    EXPECT_EQ(link.Word(c.word), c.taken);
    // The host's own change afterwards is what the editor reads.
    instance.SetWord(c.word, before);
    EXPECT_EQ(link.Word(c.word), before);
  }
}

TEST(DirectInstanceLink, WordsWithoutAParameterAreNotItsToSet) {
  Instance instance(48000);
  const PortlessWords start = instance.PortlessWordsNow();
  Reports reports;
  DirectInstanceLink told(instance, &reports);
  for (int p : {graphRange, abSelect}) {
    told.SetWord(p, 1);
    told.BeginGesture(p);
    EXPECT_EQ(told.Word(p), 0);
  }
  told.TakeEdits();
  EXPECT_EQ(instance.PortlessWordsNow(), start);
  EXPECT_TRUE(reports.calls.empty());
}

TEST(DirectInstanceLink, TheAdapterHearsEachGestureAndChangeAsItsParameters) {
  Instance instance(48000);
  Reports reports;
  DirectInstanceLink link(instance, &reports);
  link.BeginGesture(trim);
  link.SetWord(trim, 30);
  link.SetWord(trim, 31);
  link.EndGesture(trim);
  link.SetWord(b4Freq, 12);
  EXPECT_EQ(reports.calls, (std::vector<std::string>{"+trim", "trim=30", "trim=31", "-trim", "b4Freq=12"}));
}

TEST(DirectInstanceLink, TheWordsWithoutAParameterWaitAsOneSet) {
  Instance instance(48000);
  DirectInstanceLink link(instance);
  PortlessWords w;
  w.abSelect = 1;
  w.graphRange = 1;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) w.heldMemory[p] = ClampToRange(p, p);
  link.SetPortlessWords(w);
  EXPECT_EQ(link.PortlessWordsNow(), w);
  EXPECT_NE(instance.PortlessWordsNow(), w);
  link.TakeEdits();
  EXPECT_EQ(instance.PortlessWordsNow(), w);

  PortlessWords bad = w;
  bad.graphRange = 7;
  link.SetPortlessWords(bad);
  link.TakeEdits();
  EXPECT_EQ(link.PortlessWordsNow(), w) << "words out of range are refused";
  EXPECT_EQ(instance.PortlessWordsNow(), w);
}

// Word p's lowest value for 0, its highest for 1.
int32_t End(int p, int32_t which) { return ClampToRange(p, which != 0 ? INT32_MAX : INT32_MIN); }

// The audio thread takes while the editor writes: the last write of each
// word, and the last set of the portless words, whole, reach the instance.
TEST(DirectInstanceLink, NoEditIsLostToATakeAtTheSameTime) {
  Instance instance(48000);
  DirectInstanceLink link(instance);
  std::atomic<bool> done{false};
  std::atomic<bool> torn{false};
  std::atomic<int> takes{0};
  const PortlessWords start = instance.PortlessWordsNow();
  std::thread audio([&] {
    while (!done.load()) {
      link.TakeEdits();
      ++takes;
      const PortlessWords now = instance.PortlessWordsNow();
      if (now == start) continue;
      // Every set written has its memory words all at the end its graph range names.
      for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p)
        if (now.heldMemory[p] != End(p, now.graphRange)) torn = true;
    }
  });
  PortlessWords w;
  // Until the takes and the writes have met often enough.
  int i = 0;
  for (; i < 20000 || (takes.load() < 20000 && i < 4000000); ++i) {
    link.SetWord(b2Gain, i % 100);
    link.SetWord(b5Freq, (i * 7) % 100);
    w.graphRange = i % 2;
    for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) w.heldMemory[p] = End(p, w.graphRange);
    ASSERT_TRUE(InRange(w));
    link.SetPortlessWords(w);
  }
  done = true;
  audio.join();
  link.TakeEdits();
  --i;
  EXPECT_EQ(instance.Word(b2Gain), i % 100);
  EXPECT_EQ(instance.Word(b5Freq), (i * 7) % 100);
  EXPECT_EQ(instance.PortlessWordsNow(), w);
  EXPECT_FALSE(torn);
}

}  // namespace
}  // namespace kv
