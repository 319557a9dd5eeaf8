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

StereoAudio Session::Process(const StereoAudio& input, uint32_t bufferFrames,
                             const std::function<void(size_t buffer)>& afterBuffer) {
  StereoAudio output;
  output.sampleRate = input.sampleRate;
  output.samples.reserve(input.samples.size());
  const size_t wanted = input.samples.size();
  std::vector<int32_t> buffer(2 * bufferFrames);
  module.Start(slot);
  size_t read = 0;
  uint32_t position = 0;
  // Enough silence after the end to flush any delay the module has.
  const size_t limit = wanted + 2 * (bufferFrames + 1024);
  while (output.samples.size() < wanted && read < limit) {
    std::fill(buffer.begin(), buffer.end(), 0);
    size_t take = std::min(buffer.size(), wanted > read ? wanted - read : 0);
    std::copy_n(input.samples.begin() + static_cast<std::ptrdiff_t>(std::min(read, wanted)), take,
                buffer.begin());
    read += buffer.size();
    uint32_t delivered = module.Process(slot, buffer.data(), static_cast<uint32_t>(buffer.size() * 4), position);
    size_t samples = std::min<size_t>(delivered / 4, wanted - output.samples.size());
    output.samples.insert(output.samples.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(samples));
    position += bufferFrames;
    module.ChangePosition(position);
    if (afterBuffer) afterBuffer(position / bufferFrames - 1);
  }
  module.Stop(slot);
  return output;
}

}  // namespace kvhost
