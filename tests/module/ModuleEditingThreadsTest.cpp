// Editing while the host plays, through the exports: the audio thread runs
// buffers and the position thread draws the meters while mouse scripts play
// at the editor and the drag thread commits held drags. Run under the
// sanitizers, whose reports are the finding; the words the drags set are
// checked through the settings chunk.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "params/ParamBlock.h"
#include "platform/soft/InputScript.h"
#include "settings/ChunkReader.h"
#include "tests/module/ExportedModule.h"

namespace kv::test {
namespace {

using platform::SoftPlatform;

SoftPlatform& Desktop() { return static_cast<SoftPlatform&>(platform::ModulePlatform()); }

platform::WindowHandle EditorWindow() {
  for (platform::WindowHandle w : Desktop().Windows()) {
    SoftPlatform::WindowState state;
    if (Desktop().DescribeWindow(w, state) && state.className == "FX_PLUGIN") return w;
  }
  return 0;
}

struct NoHostLines : platform::ScriptHost {
  bool Perform(const std::string&, const std::string&, std::string& reason) override {
    reason = "no host lines here";
    return false;
  }
};

TEST(ModuleEditingThreads, DragsCommitWhileTheHostPlays) {
  ExportedModule module;
  Desktop().UseVirtualClock(1000);
  module.CreateHostFont();
  module.Init(48000);
  const int32_t slot = module.Create(0);
  module.Record().runState = 1;
  module.Command(commandStart, slot, 0);
  module.Record().cmdIndex = 0;
  module.Command(commandOpenEditor, slot, 0);
  ASSERT_NE(EditorWindow(), 0u);

  std::atomic<bool> stop{false};
  std::atomic<uint32_t> position{0};
  std::thread audio([&] {
    std::vector<int32_t> frames(2 * 256, 1000);
    for (uint32_t at = 0; !stop.load(); at += 256) {
      module.Process(slot, frames.data(), 256, at);
      position.store(at);
    }
  });
  std::thread meters([&] {
    while (!stop.load()) module.ChangePosition(position.load());
  });

  // Band 4 on, a Ctrl width drag on its marker (2 kHz, 0 dB: column 380,
  // row 108; five steps of +1), a held field drag on B4 Freq (ten steps of
  // -4), buttons and a trim drag.
  const std::string script =
      "click left 280 220\n"
      "key ctrl down\nmove 380 108\ndown left\nwait 100\nmove 380 103\nwait 1000\nup left\nkey ctrl up\n"
      "move 280 290\ndown left\nwait 300\nmove 309 298\nwait 790\nup left\n"
      "click left 110 220\nclick left 400 40\n"
      "move 579 285\ndown left\nmove 579 265\nup left\n";
  std::vector<platform::ScriptLine> lines;
  platform::ScriptError error;
  ASSERT_TRUE(platform::ParseInputScript(script, lines, error)) << error.reason;
  NoHostLines host;
  const bool played = platform::PlayInputScript(Desktop(), EditorWindow(), lines, host, error);
  stop = true;
  audio.join();
  meters.join();
  ASSERT_TRUE(played) << error.line << ": " << error.reason;

  AssignmentRecord record;
  int version = 0;
  ASSERT_EQ(ReadSingleAssignment(module.WriteChunk(slot), record, version), ChunkStatus::accepted);
  const int32_t* words = record.ActiveMemory();
  EXPECT_EQ(words[b4Mode], modeLR);
  EXPECT_EQ(words[b4Width], 12 + 5);
  EXPECT_EQ(words[b4Freq], 184 - 40);
  EXPECT_EQ(words[b2Type], 1);
  EXPECT_EQ(words[graphRange], 1);
  EXPECT_EQ(words[trim], 35);
  module.Shutdown();
}

}  // namespace
}  // namespace kv::test
