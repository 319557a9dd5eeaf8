// The desktop's programs as the prompts run them: the answer on standard
// output, a cancel as a failing exit, and an answer too long to be one.
#include <gtest/gtest.h>

#include "x11editor/DesktopTools.h"

namespace kv {
namespace {

TEST(DesktopTools, RunProgramTakesOneAnswerOrNone) {
  const struct {
    std::vector<std::string> argv;
    bool answered;
    std::string output;
  } cases[] = {
      {{"sh", "-c", "echo '/home/u/warm.kvq'"}, true, "/home/u/warm.kvq"},
      {{"sh", "-c", "echo partial; exit 1"}, false, "partial"},  // cancelled
      {{"sh", "-c", "head -c 1000000 /dev/zero | tr '\\0' x"}, false, ""},
      {{"kv-no-such-program"}, false, ""},
  };
  for (const auto& c : cases) {
    std::string output = "stale";
    EXPECT_EQ(RunProgram(c.argv, output), c.answered) << c.argv.back();
    EXPECT_EQ(output, c.output) << c.argv.back();
  }
  EXPECT_TRUE(ProgramOnPath("sh"));
  EXPECT_FALSE(ProgramOnPath("kv-no-such-program"));
}

}  // namespace
}  // namespace kv
