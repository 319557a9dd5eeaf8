/*
 * Builds one buffer of interleaved left and right samples: the noise first, then the sweep, so it
 * lasts twice `seconds`. Each noise channel keeps its own generator and filter state, while the
 * sweep writes one value to both channels. Both parts pass through the same scaling to 24-bit
 * integers.
 */
#include "tools/kvhost/TestSignal.h"

#include <cmath>
#include <random>

namespace kvhost {
namespace {

// Pink noise by a sum of first-order low-passes of white noise; the three
// poles approximate a -3 dB/octave slope over the audio band.
class PinkNoise {
 public:
  explicit PinkNoise(uint32_t seed) : random_(seed) {}
  // The filter states carry over from call to call, so the order of calls matters. The
  // coefficients are fixed, so the filter corners move with the sample rate.
  double Next() {
    double white = uniform_(random_);
    b0_ = 0.99765 * b0_ + white * 0.0990460;
    b1_ = 0.96300 * b1_ + white * 0.2965164;
    b2_ = 0.57000 * b2_ + white * 1.0526913;
    return (b0_ + b1_ + b2_ + white * 0.1848) * 0.11;
  }

 private:
  std::mt19937 random_;
  std::uniform_real_distribution<double> uniform_{-1.0, 1.0};
  double b0_ = 0, b1_ = 0, b2_ = 0;
};

// Clamps before the cast, because converting an out-of-range double to an integer is undefined.
// 1.0 gives 8388607 and -1.0 gives -8388607.
int32_t ToSample(double x) {
  double s = std::round(x * 8388607.0);
  return static_cast<int32_t>(std::fmax(-8388608.0, std::fmin(8388607.0, s)));
}

}  // namespace

StereoAudio PinkNoiseAndSweep(uint32_t sampleRate, double seconds, uint32_t seed) {
  StereoAudio audio;
  audio.sampleRate = sampleRate;
  const size_t frames = static_cast<size_t>(seconds * sampleRate);
  PinkNoise left(seed), right(seed + 1);
  const double level = 0.25;  // about -12 dBFS
  for (size_t i = 0; i < frames; ++i) {
    audio.samples.push_back(ToSample(level * left.Next()));
    audio.samples.push_back(ToSample(level * right.Next()));
  }
  // The phase is the integral of a frequency growing as f0 * exp(k * t / seconds), which avoids
  // jumps. With k = ln(1000), halfway through it is at about 632 Hz.
  const double f0 = 20.0, f1 = 20000.0, k = std::log(f1 / f0);
  for (size_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / sampleRate;
    double phase = 6.283185307179586 * f0 * seconds / k * (std::exp(t / seconds * k) - 1.0);
    int32_t s = ToSample(level * std::sin(phase));
    audio.samples.push_back(s);
    audio.samples.push_back(s);
  }
  return audio;
}

}  // namespace kvhost
