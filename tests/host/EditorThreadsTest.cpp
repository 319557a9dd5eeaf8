// The host's three threads at once on an open editor: buffers on the audio
// thread, meters drawn from the position thread, parameters applied and the
// graph redrawn on the window thread. Nothing may crash or deadlock, and the
// sanitizer builds run it too.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "params/ParamTable.h"
#include "tests/fixtures/FakeHost.h"

namespace kv::test {
namespace {

TEST(EditorThreads, AudioPositionAndWindowThreadsShareTheOpenEditor) {
  FakeHost host;
  const int32_t slot = host.Create(0);
  Module& m = host.module();
  host.Set(slot, 0, b4Mode, modeLR);
  host.Command(6, slot, 0);
  host.Start(slot);

  std::atomic<bool> done{false};
  std::atomic<uint32_t> processed{0};
  // Only the audio thread touches the buffer fields of the record, only the
  // position thread its play position, as a host keeps them apart.
  std::thread audio([&] {
    std::vector<int32_t> frames(2 * 256);
    for (uint32_t b = 0; !done.load(); ++b) {
      for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<int32_t>((i * 7919 + b) % 4000000) - 2000000;
      host.record().channelCount = 2;
      host.record().bytesPerSample = 4;
      host.record().bufferBytes = static_cast<uint32_t>(frames.size() * 4);
      host.record().bufferPosition = b * 256;
      m.FxProcessBuffer(slot, frames.data());
      processed.store(b);
    }
  });
  std::thread position([&] {
    while (!done.load()) {
      host.record().playPosition = processed.load() * 256;
      m.FxChangePosition();
    }
  });
  for (int i = 0; i < 300; ++i) {
    m.slots[slot].live.Set(b4Gain, i % 145);
    m.Apply(slot, b4Gain);
    m.ComputeResponse(slot, 4);
  }
  done = true;
  audio.join();
  position.join();
  EXPECT_GT(processed.load(), 0u);
  EXPECT_TRUE(m.EditorShows(slot));
}

}  // namespace
}  // namespace kv::test
