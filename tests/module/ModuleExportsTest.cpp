// The module through its exports, fed what a damaged project or a failing
// window system gives it: nothing may crash or throw, the audio goes on and
// the settings stay.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "params/ParamTable.h"
#include "platform/soft/SoftFaults.h"
#include "settings/ChunkWords.h"
#include "settings/ChunkWriter.h"
#include "tests/module/ExportedModule.h"

namespace kv::test {
namespace {

using platform::SoftFault;

// The text must name a known setting and one of its table values, since the optional is
// dereferenced unchecked.
int32_t ValueOf(const char* setting) { return *ParseNamedValue(setting).value; }

// Editor words of the first record of an all-assignments chunk.
EditorWords EditorWordsOf(std::span<const uint8_t> chunk) {
  // The first record starts at byte 32 and its editor words 288 bytes into it, so the five words
  // are read at 320, 324, 328, 332 and 336.
  const size_t at = 32 + 288;
  return {WordAt(chunk, at), WordAt(chunk, at + 4), WordAt(chunk, at + 8), WordAt(chunk, at + 12),
          WordAt(chunk, at + 16)};
}

TEST(ModuleExports, DamagedEditorWordsOpenTheEditorAtItsDefaultPlace) {
  ExportedModule module;
  module.Init(48000);
  const EditorWords damaged[] = {
      {10, 20, INT32_MAX, 370, 1}, {0, 0, 100000, 100000, 1}, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 1},
      {INT32_MIN, INT32_MIN, 642, 370, 1}, {10, 20, -642, -370, 1}, {5000, 5000, 642, 370, 1},
  };
  for (const EditorWords& words : damaged) {
    SCOPED_TRACE(testing::Message() << words.left << ',' << words.top << ' ' << words.width << 'x' << words.height);
    AssignmentRecord r;
    r.slot = 3;
    r.editor = words;
    std::vector<uint8_t> chunk(AllAssignmentsBytes(1));
    WriteAllAssignments(std::span(&r, 1), chunk);
    ASSERT_EQ(module.RestoreChunk(chunk, -1), 0);
    const EditorWords opened = EditorWordsOf(module.WriteChunk(-1));
    EXPECT_EQ(opened.exists, 1);
    EXPECT_EQ(opened.left, (1024 - 642) / 2);
    EXPECT_EQ(opened.top, 80);
    EXPECT_EQ(opened.width, 642);
    EXPECT_EQ(opened.height, 370);
    module.Command(commandCloseEditor);
  }
}

// One run of a session: two assignments with settings, the editor opened,
// a 1 kHz sine through a +18 dB peak, the chunk written, restored, written.
struct SessionResult {
  std::vector<uint8_t> chunk;  // written with the editor closed
  bool chunkRoundTrips = false;
  double gain = 0;             // output peak over input peak, after the fade
  bool editorOpened = false;
};

SessionResult RunSession(ExportedModule& module) {
  SessionResult result;
  const int32_t a = module.Create(0), b = module.Create(1);
  module.Set(a, 0, b4Mode, ValueOf("b4Mode=LR"));
  module.Set(a, 0, b4Freq, ValueOf("b4Freq=1k0"));
  module.Set(a, 0, b4Gain, ValueOf("b4Gain=18.00"));
  module.Set(b, 1, b2Mode, ValueOf("b2Mode=M"));
  module.Set(b, 1, b2Gain, ValueOf("b2Gain=-6.00"));
  module.Record().cmdIndex = 0;
  module.Command(commandOpenEditor, a, 0);
  module.Record().runState = 1;
  module.Command(commandStart, a, 0);
  module.Command(commandStart, b, 1);
  result.editorOpened = EditorWordsOf(module.WriteChunk(-1)).exists == 1;

  constexpr uint32_t kFrames = 480;
  std::vector<int32_t> frames(2 * kFrames);
  double inPeak = 0, outPeak = 0;
  for (uint32_t buffer = 0; buffer < 40; ++buffer) {
    for (uint32_t i = 0; i < kFrames; ++i) {
      const auto v = static_cast<int32_t>(std::lround(400000 * std::sin(6.28318530717958 * 1000 * (buffer * kFrames + i) / 48000)));
      frames[2 * i] = frames[2 * i + 1] = v;
      if (buffer >= 20) inPeak = std::max(inPeak, std::fabs(v));
    }
    const uint32_t position = buffer * kFrames;
    // A new assignment at 48 kHz runs in high quality: its latency of 67
    // frames is dropped first.
    const uint32_t dropped = buffer == 0 ? 67 : 0;
    EXPECT_EQ(module.Process(a, frames.data(), kFrames, position), (kFrames - dropped) * 8);
    module.ChangePosition(position);
    if (buffer >= 20)
      for (int32_t v : frames) outPeak = std::max(outPeak, std::fabs(static_cast<double>(v)));
  }
  result.gain = outPeak / inPeak;
  module.Command(commandCloseEditor);
  const std::span<const uint8_t> written = module.WriteChunk(-1);
  result.chunk.assign(written.begin(), written.end());
  const std::vector<uint8_t> again = result.chunk;
  result.chunkRoundTrips = module.RestoreChunk(again, -1) == 0 &&
                           std::equal(again.begin(), again.end(), module.WriteChunk(-1).begin()) &&
                           module.WriteChunk(-1).size() == again.size();
  module.Shutdown();
  return result;
}

TEST(ModuleExports, AFailingWindowSystemCostsOnlyWhatFailed) {
  ExportedModule module;
  module.Init(48000);
  const SessionResult reference = RunSession(module);
  ASSERT_TRUE(reference.editorOpened);
  ASSERT_TRUE(reference.chunkRoundTrips);
  ASSERT_GT(reference.gain, 7.0);  // +18 dB at the band's centre

  struct Fault {
    SoftFault kind;
    int nth;
    std::optional<bool> editorOpens;  // none: whether depends on what the nth creation is
  };
  std::vector<Fault> faults;
  for (int i = 0; i < 16; ++i) faults.push_back({SoftFault::BitmapLoad, i, true});
  for (int i = 0; i < 14; ++i) faults.push_back({SoftFault::PenCreation, i, true});
  faults.push_back({SoftFault::FontCreation, 0, true});
  faults.push_back({SoftFault::CursorLoad, 0, true});
  faults.push_back({SoftFault::WindowCreation, platform::kEveryCall, false});
  faults.push_back({SoftFault::BlockAllocation, 0, true});
  faults.push_back({SoftFault::BitmapLoad, platform::kEveryCall, true});
  faults.push_back({SoftFault::PenCreation, platform::kEveryCall, true});
  // Short of memory or threads (the drag thread): start-up goes on without
  // the object, and shutdown waits for no thread that was never made.
  faults.push_back({SoftFault::ThreadCreation, 0, true});
  for (int i = 0; i < 48; ++i) faults.push_back({SoftFault::MemoryExhaustion, i, std::nullopt});
  faults.push_back({SoftFault::MemoryExhaustion, platform::kEveryCall, false});
  for (const Fault& f : faults) {
    SCOPED_TRACE(testing::Message() << "fault " << static_cast<int>(f.kind) << " call " << f.nth);
    platform::InjectSoftFault(f.kind, f.nth);
    module.Init(48000);
    const SessionResult faulted = RunSession(module);
    platform::ClearSoftFaults();
    if (f.editorOpens) {
      EXPECT_EQ(faulted.editorOpened, *f.editorOpens);
    }
    EXPECT_TRUE(faulted.chunkRoundTrips);
    EXPECT_EQ(faulted.chunk, reference.chunk);
    EXPECT_NEAR(faulted.gain, reference.gain, 0.01);
  }

  SCOPED_TRACE("no host window");
  module.SetHostWindow(false);
  module.Init(48000);
  const SessionResult hostless = RunSession(module);
  EXPECT_TRUE(hostless.editorOpened);
  EXPECT_TRUE(hostless.chunkRoundTrips);
  EXPECT_EQ(hostless.chunk, reference.chunk);
  EXPECT_NEAR(hostless.gain, reference.gain, 0.01);
}

}  // namespace
}  // namespace kv::test
