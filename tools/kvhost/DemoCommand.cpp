// kvhost demo [DIR]: the main job on a built-in default. A generated signal
// (pink noise, then a sine sweep) goes through a demo setting; the input,
// the processed audio, the editor during the sweep and a response plot are
// written into DIR (default out/).
#include <cstdio>

#include "params/ParamTable.h"
#include "tools/kvhost/Commands.h"
#include "tools/kvhost/EditorCapture.h"
#include "tools/kvhost/Failure.h"
#include "tools/kvhost/Folders.h"
#include "tools/kvhost/Printable.h"
#include "tools/kvhost/ResponsePlot.h"
#include "tools/kvhost/Session.h"
#include "tools/kvhost/TestSignal.h"

namespace kvhost {
namespace {

// A little of everything: cuts on both channels, a low shelf, a mid-only
// presence cut and a side-only air shelf.
const char* const kDemoSettings[] = {
    "b1Mode=LR",    "b1Freq=30",     "b2Mode=LR", "b2Gain=3.00",  "b2Freq=80",
    "b4Mode=M",     "b4Gain=-4.00",  "b4Freq=2k5", "b4Width=1.0", "b6Mode=S",
    "b6Gain=3.00",  "b6Freq=12k0",   "b7Mode=LR", "b7Freq=18k0",
};

}  // namespace

int DemoCommand(int argc, char** argv) {
  Args args(argc, argv, 2, {}, {"--verbose"});
  if (args.Positional().size() > 1) FailArgument("usage: kvhost demo [DIR]");
  const std::string dir = args.Positional().empty() ? "out" : args.Positional()[0];
  MakeFolders(dir);

  SettingsRequest request;
  for (const char* s : kDemoSettings) request.words.push_back(ParseSetOption(s));
  const StereoAudio input = PinkNoiseAndSweep(48000, 4.0, 1);
  Session session(argv[0], input.sampleRate, args.Has("--verbose"));
  ApplySettings(session.module, session.slot, request);
  WriteStereo24(dir + "/input.wav", input);
  OpenEditor(session);
  // The editor as the sweep passes 2 kHz, meters moving.
  const size_t buffers = input.Frames() / 512;
  auto capture = [&](size_t buffer) {
    if (buffer == buffers * 3 / 4) WriteEditorPng(dir + "/editor.png");
  };
  WriteStereo24(dir + "/output.wav", session.Process(input, 512, capture));
  WriteSessionResponsePng(session, dir + "/response.png", 1600, true);

  std::printf("demo setting:");
  for (const char* s : kDemoSettings) std::printf(" %s", s);
  std::printf("\nwrote in %s/: input.wav (pink noise, then a 20 Hz - 20 kHz sweep), output.wav,\n"
              "editor.png (the editor during the sweep) and response.png (the setting's response)\n",
              Printable(dir).c_str());
  return 0;
}

}  // namespace kvhost
