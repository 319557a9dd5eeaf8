// kv_bench: the buffer processors on the named configurations, at 48 kHz in
// buffers of 512 frames (--buffer FRAMES to change).
//
//   kv_bench [--seconds S]     ns per stereo frame of the fast path and of the
//                              scalar reference in the same run, and their ratio
//   kv_bench --instructions    instructions per stereo frame of both, counted
//                              by callgrind (valgrind on PATH), repeatable
//   kv_bench --sse2            the SSE2 kernels even where AVX is there (the
//                              instruction counts always use them: callgrind's
//                              32-bit processor has no AVX)
//   kv_bench --only NAME       one configuration, both hq settings
//   kv_bench --small FRAMES    the fast path alone in FRAMES-frame buffers against
//                              the --buffer ones, in alternating blocks of the same
//                              frames, the best block of each (or counted, with
//                              --instructions): the cost of small buffers as a ratio
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/BenchConfigurations.h"
#include "dsp/BufferProcessor.h"
#include "dsp/Kernels.h"
#include "params/ApplyParameter.h"
#include "params/OfflineEnvironment.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace kv::bench {
namespace {

constexpr uint32_t kRate = 48000;

using Processor = uint32_t (*)(ProcessState&, const BufferSettings&, Dither&, int32_t*, uint32_t);

// One started assignment of the core, set up as the module sets it up.
struct Assignment {
  ParamBlock live;
  DerivedValues derived;
  CoefficientStore coefficients;
  ProcessState process;
  BufferSettings settings;
  Dither noise;

  Assignment(const Configuration& c, bool hq) {
    for (int p = 0; p < kParamCount; ++p) live.Set(p, Info(p).defaultValue);
    for (const auto& [p, value] : Words(c)) live.Set(p, value);
    live.Set(kv::hq, hq ? 1 : 0);
    OfflineEnvironment env(kRate, 1);
    ApplyParameter(env, 0, AssignmentParams{live, derived, coefficients, process}, -1);
    const uint32_t fade = static_cast<uint32_t>(0.02 * kRate);
    settings.fadeLength = hq ? 2 * fade : fade;
    settings.trimCoefficient = std::exp(-4.6051702 / (0.02 * kRate));
    for (int band = 1; band <= 7; ++band) settings.mode[band] = LiveWord(live, ModeParam(band));
    settings.b1Slope = LiveWord(live, b1Slope);
    settings.b7Slope = LiveWord(live, b7Slope);
    settings.monitor = LiveWord(live, monitor);
    settings.hq = LiveWord(live, kv::hq);
    settings.trimTarget = derived.trimTarget.load();
    coefficients.Snapshot(settings.sections);
    PairSections(settings);
    PrepareForStart(process, settings.mode, settings.trimTarget, hq ? 536 : 0);
    noise.Seed(5489);
  }
};

// White noise at about -12 dBFS: the cost does not depend on the signal.
std::vector<int32_t> Noise(uint32_t frames) {
  std::mt19937 random(1);
  std::vector<int32_t> v(2 * frames);
  for (int32_t& x : v) x = static_cast<int32_t>(random() % 4194304) - 2097152;
  return v;
}

// Runs `frames` frames through `process` in buffers; `each` wraps every call.
template <typename Wrap>
void Run(Assignment& a, Processor process, const std::vector<int32_t>& input, uint32_t buffer, Wrap each) {
  std::vector<int32_t> frames(2 * buffer);
  const uint32_t total = static_cast<uint32_t>(input.size() / 2);
  for (uint32_t at = 0; at + buffer <= total; at += buffer) {
    std::copy_n(input.begin() + 2 * at, 2 * buffer, frames.begin());
    each([&] { process(a.process, a.settings, a.noise, frames.data(), buffer * 8); });
  }
}

double NanosecondsPerFrame(const Configuration& c, bool hq, Processor process, const std::vector<int32_t>& input,
                           uint32_t buffer) {
  Assignment a(c, hq);
  Run(a, process, std::vector<int32_t>(input.begin(), input.begin() + 2 * 8 * buffer), buffer,
      [](auto call) { call(); });  // past the start's dropped frames, caches warm
  const auto start = std::chrono::steady_clock::now();
  Run(a, process, input, buffer, [](auto call) { call(); });
  const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
  return took.count() / static_cast<double>(input.size() / 2 / buffer * buffer);
}

// The fast path in `large`- and `small`-frame buffers, each on an assignment
// of its own, in alternating blocks of the same frames (one `large` buffer,
// or as many `small` ones as fit): ns per frame of the best block of each.
// A block lasts microseconds, so the best of thousands falls where the
// machine was quiet; a shared machine's noise only ever slows a block, and
// over whole seconds it drifts between two runs by more than the difference.
std::pair<double, double> BestBlocks(const Configuration& c, bool hq, const std::vector<int32_t>& input,
                                     uint32_t large, uint32_t small) {
  Assignment assignments[2] = {Assignment(c, hq), Assignment(c, hq)};
  const uint32_t buffers[2] = {large, small}, framesOf[2] = {large, large / small * small};
  const uint32_t total = static_cast<uint32_t>(input.size() / 2);
  std::vector<int32_t> frames(2 * large);
  double best[2] = {INFINITY, INFINITY};
  for (int pass = 0, block = 0; pass < 30; ++pass)
    for (uint32_t at = 0; at + large <= total; at += large, ++block)
      for (int k = 0; k < 2; ++k) {
        std::copy_n(input.begin() + 2 * at, 2 * large, frames.begin());
        const auto start = std::chrono::steady_clock::now();
        for (uint32_t done = 0; done < framesOf[k]; done += buffers[k])
          FastProcessBuffer(assignments[k].process, assignments[k].settings, assignments[k].noise,
                            frames.data() + 2 * done, buffers[k] * 8);
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        // The first blocks warm the caches and pass the start's dropped frames.
        if (block >= 8) best[k] = std::min(best[k], took.count() / framesOf[k]);
      }
  return {best[0], best[1]};
}

Processor ByName(const std::string& path) { return path == "fast" ? FastProcessBuffer : ProcessBuffer; }

// Run under callgrind: only the processing calls are collected.
int Count(const std::string& name, bool hq, const std::string& path, uint32_t frames, uint32_t buffer) {
  for (const Configuration& c : Configurations()) {
    if (c.name != name) continue;
    Assignment a(c, hq);
    const std::vector<int32_t> input = Noise(frames + 8 * buffer);
    Run(a, ByName(path), std::vector<int32_t>(input.begin(), input.begin() + 2 * 8 * buffer), buffer,
        [](auto call) { call(); });
    Run(a, ByName(path), std::vector<int32_t>(input.begin() + 2 * 8 * buffer, input.end()), buffer, [](auto call) {
      CALLGRIND_TOGGLE_COLLECT;
      call();
      CALLGRIND_TOGGLE_COLLECT;
    });
    return 0;
  }
  return 2;
}

// Instructions per frame of one case, from a callgrind child run of this
// program; callgrind runs the Linux build only.
#ifdef _WIN32
double InstructionsPerFrame(const Configuration&, bool, const std::string&, uint32_t, uint32_t) { return NAN; }
#else
double InstructionsPerFrame(const Configuration& c, bool hq, const std::string& path, uint32_t frames,
                            uint32_t buffer) {
  char out[] = "/tmp/kv_bench_callgrind_XXXXXX";
  const int fd = mkstemp(out);
  if (fd < 0) return NAN;
  close(fd);
  const std::string command = "valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=" +
                              std::string(out) + " /proc/" + std::to_string(getpid()) + "/exe --count " + c.name +
                              (hq ? " 1 " : " 0 ") + path + " " + std::to_string(frames) + " " +
                              std::to_string(buffer) + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  double total = NAN;
  std::ifstream file(out);
  for (std::string line; std::getline(file, line);)
    if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) total = std::atof(line.c_str() + line.find(':') + 1);
  std::remove(out);
  if (status != 0) return NAN;
  return total / (frames / buffer * buffer);
}
#endif

int Main(int argc, char** argv) {
  uint32_t buffer = 512;
  double seconds = 5.0;
  uint32_t small = 0;
  bool instructions = false;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--count" && i + 5 < argc)
      return Count(argv[i + 1], std::atoi(argv[i + 2]) == 1, argv[i + 3], std::atoi(argv[i + 4]), std::atoi(argv[i + 5]));
    if (arg == "--instructions") {
      instructions = true;
      UseKernels(Sse2Kernels());
    } else if (arg == "--sse2") {
      UseKernels(Sse2Kernels());
    } else if (arg == "--buffer" && i + 1 < argc) {
      buffer = static_cast<uint32_t>(std::atoi(argv[++i]));
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--small" && i + 1 < argc) {
      small = static_cast<uint32_t>(std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr,
                   "usage: kv_bench [--instructions] [--sse2] [--seconds S] [--buffer FRAMES] [--small FRAMES] "
                   "[--only NAME]\n");
      return 2;
    }
  }
  const auto frameCount = [](uint32_t f) { return f >= 1 && f <= 65536; };
  if (!frameCount(buffer) || (small != 0 && !frameCount(small)) || !(seconds > 0)) {
    std::fprintf(stderr, "kv_bench: --buffer and --small take 1..65536 frames, --seconds a positive time\n");
    return 2;
  }
  const auto& all = Configurations();
  if (!only.empty() && std::none_of(all.begin(), all.end(), [&](const Configuration& c) { return c.name == only; })) {
    std::fprintf(stderr, "kv_bench: no configuration is named %s\n", only.c_str());
    return 2;
  }
  const char* const unit = instructions ? "instructions" : "ns";
  if (small == 0) {
    std::printf("%s per stereo frame, 48 kHz, %u-frame buffers, %s kernels\n", unit, buffer, ActiveKernels().name);
    std::printf("%-14s %-4s %10s %10s %7s\n", "configuration", "hq", "fast", "reference", "ratio");
  } else {
    std::printf("%s per stereo frame of the fast path, 48 kHz, %s kernels\n", unit, ActiveKernels().name);
    std::printf("%-14s %-4s %10s %10s %7s\n", "configuration", "hq", (std::to_string(buffer) + " fr").c_str(),
                (std::to_string(small) + " fr").c_str(), "more");
  }
  // The second column: the reference, or the fast path in small buffers.
  const std::string second = small == 0 ? "reference" : "fast";
  const uint32_t secondBuffer = small == 0 ? buffer : small;
  const uint32_t frames = instructions ? 48000 : static_cast<uint32_t>(seconds * kRate);
  const std::vector<int32_t> input = Noise(frames);
  for (const Configuration& c : all)
    for (bool hq : {false, true}) {
      if (!only.empty() && c.name != only) continue;
      double first, other;
      if (instructions) {
        first = InstructionsPerFrame(c, hq, "fast", frames, buffer);
        other = InstructionsPerFrame(c, hq, second, frames, secondBuffer);
        if (std::isnan(first) || std::isnan(other)) {
          std::fprintf(stderr, "kv_bench: callgrind failed (is valgrind installed?)\n");
          return 1;
        }
      } else if (small != 0) {
        std::tie(first, other) = BestBlocks(c, hq, input, buffer, small);
      } else {
        // Alternating runs, the best of each: the machine's noise only ever adds.
        first = other = INFINITY;
        for (int round = 0; round < 10; ++round) {
          first = std::min(first, NanosecondsPerFrame(c, hq, FastProcessBuffer, input, buffer));
          other = std::min(other, NanosecondsPerFrame(c, hq, ProcessBuffer, input, buffer));
        }
      }
      if (small == 0)
        std::printf("%-14s %-4s %10.1f %10.1f %6.2fx\n", c.name.c_str(), hq ? "on" : "off", first, other,
                    other / first);
      else
        std::printf("%-14s %-4s %10.2f %10.2f %+6.1f%%\n", c.name.c_str(), hq ? "on" : "off", first, other,
                    100.0 * (other / first - 1.0));
      std::fflush(stdout);
    }
  return 0;
}

}  // namespace
}  // namespace kv::bench

int main(int argc, char** argv) { return kv::bench::Main(argc, argv); }
