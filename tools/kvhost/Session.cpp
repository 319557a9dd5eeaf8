/*
 * Loads the module, creates one assignment in it and streams audio through that assignment buffer
 * by buffer. The in-memory form of Process wraps its input and output in two callbacks and hands
 * them to the streaming form, which runs the loop between the module's Start and Stop. Settings
 * must reach the slot before Process starts it.
 */
#include "tools/kvhost/Session.h"

#include <algorithm>

#include "tools/kvhost/Failure.h"

namespace kvhost {

Session::Session(const char* argv0, uint32_t sampleRate, bool verbose) {
  std::string error;
  if (!module.Load(DefaultModulePath(argv0), error)) Fail(error);
  module.SetVerbose(verbose);
  module.Init(sampleRate);
  slot = module.Create(0);
  if (slot < 0) Fail(module.Path() + ": the module refused to create an assignment");
}

Session::~Session() {
  if (slot >= 0) module.Remove(slot);
  module.Shutdown();
}

void Session::Process(const ReadFrames& read, const WriteFrames& write, uint32_t bufferFrames,
                      const std::function<void(size_t buffer)>& afterBuffer) {
  std::vector<int32_t> buffer(2 * bufferFrames);
  module.Start(slot);
  uint64_t inputFrames = 0, fedFrames = 0, writtenFrames = 0;
  bool ended = false;
  uint32_t position = 0;
  for (;;) {
    size_t got = 0;
    if (!ended) {
      got = read(buffer.data(), bufferFrames);
      inputFrames += got;
      ended = got < bufferFrames;
    }
    // Tested after the read, so input of exactly two buffers ends on the empty third read without
    // feeding the module again.
    if (ended && writtenFrames >= inputFrames) break;
    // Enough silence after the end to flush any delay the module has.
    if (ended && fedFrames >= inputFrames + bufferFrames + 1024) break;
    // The module works in place, so past the new frames the buffer still holds its last output,
    // which would otherwise be fed back in.
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(2 * got), buffer.end(), 0);
    fedFrames += bufferFrames;
    const uint32_t delivered = module.Process(slot, buffer.data(), static_cast<uint32_t>(buffer.size() * 4), position);
    // A stereo frame is 8 bytes. With 1000 input frames and full buffers of 512, the writes are
    // 512 and then 488.
    const size_t frames = std::min<uint64_t>(delivered / 8, inputFrames - writtenFrames);
    write(buffer.data(), frames);
    writtenFrames += frames;
    position += bufferFrames;
    module.ChangePosition(position);
    if (afterBuffer) afterBuffer(position / bufferFrames - 1);
  }
  module.Stop(slot);
}

StereoAudio Session::Process(const StereoAudio& input, uint32_t bufferFrames,
                             const std::function<void(size_t buffer)>& afterBuffer) {
  StereoAudio output;
  output.sampleRate = input.sampleRate;
  output.samples.reserve(input.samples.size());
  size_t next = 0;
  auto read = [&](int32_t* interleaved, size_t frames) {
    const size_t take = std::min(frames, input.Frames() - next);
    std::copy_n(input.samples.begin() + static_cast<std::ptrdiff_t>(2 * next), 2 * take, interleaved);
    next += take;
    return take;
  };
  auto write = [&](const int32_t* interleaved, size_t frames) {
    output.samples.insert(output.samples.end(), interleaved, interleaved + 2 * frames);
  };
  Process(read, write, bufferFrames, afterBuffer);
  return output;
}

}  // namespace kvhost
