// The writes that wait for their echoes: hosts echo in order, late, and may
// skip some; a value not written lately, or written over a second ago, is
// the host's own.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "lv2/ui/PortEchoes.h"

namespace kv {
namespace {

using std::chrono::milliseconds;

struct Heard {
  int32_t value;
  int afterMs;  // after the last write
  bool echo;
};

struct Case {
  const char* name;
  std::vector<int32_t> written;  // one millisecond apart
  std::vector<Heard> heard;
};

const Case kCases[] = {
    {"InOrder", {1, 2, 3}, {{1, 5, true}, {2, 5, true}, {3, 5, true}, {2, 6, false}}},
    {"SkippedEchoesConfirmTheOlderWrites", {1, 2, 3}, {{2, 5, true}, {1, 5, false}, {3, 5, true}}},
    {"AValueNeverWritten", {1, 2}, {{7, 5, false}, {1, 5, true}}},
    {"AValueWrittenTwiceWaitsForBothEchoes", {1, 2, 1}, {{1, 5, true}, {2, 5, true}, {1, 5, true}, {1, 6, false}}},
    {"AHostThatNeverEchoesGetsItsValuesBackAfterASecond", {1, 2, 3}, {{1, 1001, false}}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Echoes : public ::testing::TestWithParam<Case> {};

TEST_P(Echoes, AreToldFromTheHostsOwnValues) {
  PortEchoes echoes;
  const auto start = PortEchoes::Clock::now();
  auto t = start;
  for (const int32_t v : GetParam().written) {
    t += milliseconds(1);
    echoes.Wrote(trim, v, t);
  }
  for (const Heard& h : GetParam().heard) {
    SCOPED_TRACE(h.value);
    EXPECT_EQ(echoes.TakeEcho(trim, h.value, t + milliseconds(h.afterMs)), h.echo);
  }
  EXPECT_FALSE(echoes.TakeEcho(b2Gain, GetParam().written[0], t)) << "every word waits on its own";
}

INSTANTIATE_TEST_SUITE_P(Table, Echoes, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv
