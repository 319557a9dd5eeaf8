// One hosting session: the module loaded, initialised at a rate, with one
// assignment created on host channel 0 and given its settings.
#pragma once

#include <functional>
#include <string>

#include "tools/kvhost/AudioFile.h"
#include "tools/kvhost/HostedModule.h"
#include "tools/kvhost/SettingsOptions.h"

namespace kvhost {

// Fills up to `frames` interleaved stereo frames; fewer only at the end.
using ReadFrames = std::function<size_t(int32_t* interleaved, size_t frames)>;
using WriteFrames = std::function<void(const int32_t* interleaved, size_t frames)>;

struct Session {
  HostedModule module;
  int32_t slot = -1;

  Session(const char* argv0, uint32_t sampleRate, bool verbose);
  // Streams the signal through start, buffers with rising positions and
  // stop; the output has the input's length (silence is fed after the end
  // until the high-quality delay has come out).
  // `afterBuffer`, when given, runs after each buffer's position change.
  void Process(const ReadFrames& read, const WriteFrames& write, uint32_t bufferFrames,
               const std::function<void(size_t buffer)>& afterBuffer = {});
  // The same for a signal held in memory.
  StereoAudio Process(const StereoAudio& input, uint32_t bufferFrames,
                      const std::function<void(size_t buffer)>& afterBuffer = {});
  ~Session();
};

}  // namespace kvhost
