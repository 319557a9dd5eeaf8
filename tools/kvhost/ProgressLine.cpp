/*
 * Keeps one terminal line current by redrawing it in place. The constructor decides once whether
 * the line is shown, and Update and Finish return at once if it is not. Update limits how often
 * Draw runs, while Finish draws regardless of the time passed.
 */
#include "tools/kvhost/ProgressLine.h"

#include <unistd.h>

#include <cstdio>

#include "tools/kvhost/Printable.h"

namespace kvhost {
namespace {

constexpr double kShortestShownSeconds = 10.0;
constexpr auto kRedrawEvery = std::chrono::milliseconds(250);

}  // namespace

ProgressLine::ProgressLine(const std::string& label, int64_t totalFrames, uint32_t sampleRate, bool quiet)
    : label_(Printable(label)),
      totalFrames_(totalFrames),
      sampleRate_(sampleRate),
      shown_(!quiet && isatty(STDERR_FILENO) == 1 &&
             static_cast<double>(totalFrames) > kShortestShownSeconds * sampleRate) {}

void ProgressLine::Update(int64_t framesDone) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  // lastDrawn_ starts equal to start_, so nothing is drawn in the first 250 ms.
  if (now - lastDrawn_ < kRedrawEvery) return;
  lastDrawn_ = now;
  Draw(framesDone);
}

void ProgressLine::Finish(int64_t framesDone) {
  if (!shown_) return;
  Draw(framesDone);
  std::fputc('\n', stderr);
}

void ProgressLine::Draw(int64_t framesDone) {
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double audioSeconds = static_cast<double>(framesDone) / sampleRate_;
  // Multiplied before dividing, or the integer quotient would stay 0 until the end: 120000 of
  // 480000 frames gives 25.
  const int percent = totalFrames_ > 0 ? static_cast<int>(100 * framesDone / totalFrames_) : 100;
  const int seconds = static_cast<int>(elapsed);
  // The carriage return goes back to the line's start, and the closing escape sequence erases what
  // a longer earlier line left.
  std::fprintf(stderr, "\rkvhost: %s %3d%%  %d:%02d elapsed  %.0fx real time\x1b[K", label_.c_str(),
               percent > 100 ? 100 : percent, seconds / 60, seconds % 60,
               elapsed > 0 ? audioSeconds / elapsed : 0.0);
  std::fflush(stderr);
}

}  // namespace kvhost
