// kvhost bench: the module through its exports on one minute of generated
// audio (pink noise, then a sine sweep) for each named configuration of
// bench/BenchConfigurations.h, printing the real-time factor.
// Every configuration runs at 48 kHz; the settings reach the module as a
// restored chunk, as with kvhost's --set, so hq is set like any other word.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench/BenchConfigurations.h"
#include "tools/kvhost/Args.h"
#include "tools/kvhost/Commands.h"
#include "tools/kvhost/Session.h"
#include "tools/kvhost/TestSignal.h"

namespace kvhost {

int BenchCommand(int argc, char** argv) {
  Args args(argc, argv, 2, {"--buffer", "--runs"}, {});
  args.ExpectPositional(0, "bench [--buffer FRAMES] [--runs N]");
  const uint32_t buffer = static_cast<uint32_t>(args.Number("--buffer", 512, 1, 65536));
  const long runs = args.Number("--runs", 3, 1, 100);
  std::printf("one minute of pink noise and sweep per configuration, %u-frame buffers, best of %ld runs\n",
              buffer, runs);
  std::printf("%-14s %-4s %7s %10s %17s\n", "configuration", "hq", "rate", "ns/frame", "real-time factor");
  const uint32_t rate = 48000;
  const StereoAudio input = PinkNoiseAndSweep(rate, 30.0, 1);
  const double frames = static_cast<double>(input.samples.size() / 2);
  for (const bool hq : {false, true}) {
    for (const kv::bench::Configuration& c : kv::bench::Configurations()) {
      Session session(argv[0], rate, false);
      SettingsRequest request;
      for (const auto& [p, value] : kv::bench::Words(c)) request.words.push_back({p, value});
      request.words.push_back({kv::hq, hq ? 1 : 0});
      ApplySettings(session.module, session.slot, request);
      double best = 1e300;
      for (long run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        session.Process(input, buffer);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      }
      std::printf("%-14s %-4s %7u %10.1f %16.0fx\n", c.name.c_str(), hq ? "on" : "off", rate, best * 1e9 / frames,
                  frames / rate / best);
      std::fflush(stdout);
    }
  }
  return 0;
}

}  // namespace kvhost
