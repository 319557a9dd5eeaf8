// kvhost process IN OUT: equalises an audio file through the module.
#include "tools/kvhost/Commands.h"
#include "tools/kvhost/Session.h"

namespace kvhost {

int ProcessCommand(int argc, char** argv) {
  Args args(argc, argv, 2, {"--set", "--buffer"}, {"--verbose", "--mono-to-stereo"});
  args.ExpectPositional(2, "process IN OUT [--set NAME=TEXT]... [--buffer FRAMES] [--mono-to-stereo] [--verbose]");
  const SettingsRequest request = SettingsFromArgs(args);
  const uint32_t frames = static_cast<uint32_t>(args.Number("--buffer", 512, 1, 65536));
  StereoAudio input = ReadStereo(args.Positional()[0], args.Has("--mono-to-stereo"));
  Session session(argv[0], input.sampleRate, args.Has("--verbose"));
  ApplySettings(session.module, session.slot, request);
  WriteStereo24(args.Positional()[1], session.Process(input, frames));
  return 0;
}

}  // namespace kvhost
