// The line kvhost process keeps up to date on a terminal while it works:
// how far it is, how long it has taken and how many times faster than real
// time it runs. Only for a file of more than a few seconds, only when
// stderr is a terminal, and never with --quiet, so logs and pipes stay clean.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace kvhost {

class ProgressLine {
 public:
  ProgressLine(const std::string& label, int64_t totalFrames, uint32_t sampleRate, bool quiet);
  void Update(int64_t framesDone);
  // The final state, ended with a newline.
  void Finish(int64_t framesDone);

 private:
  void Draw(int64_t framesDone);

  std::string label_;
  int64_t totalFrames_;
  uint32_t sampleRate_;
  bool shown_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastDrawn_ = start_;
};

}  // namespace kvhost
