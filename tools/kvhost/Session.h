// One hosting session: the module loaded, initialised at a rate, with one
// assignment created on host channel 0 and given its settings.
#pragma once

#include <functional>
#include <string>

#include "tools/kvhost/AudioFile.h"
#include "tools/kvhost/HostedModule.h"
#include "tools/kvhost/SettingsOptions.h"

namespace kvhost {

struct Session {
  HostedModule module;
  int32_t slot = -1;

  Session(const char* argv0, uint32_t sampleRate, bool verbose);
  // Processes the whole signal through start, buffers with rising positions
  // and stop; the output has the input's length (silence is fed after the
  // end until the high-quality delay has come out).
  // `afterBuffer`, when given, runs after each buffer's position change.
  StereoAudio Process(const StereoAudio& input, uint32_t bufferFrames,
                      const std::function<void(size_t buffer)>& afterBuffer = {});
  ~Session();
};

}  // namespace kvhost
