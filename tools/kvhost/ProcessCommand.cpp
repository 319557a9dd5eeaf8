// kvhost process IN OUT: equalises an audio file through the module.
// --editor-frames DIR also opens the editor and writes what it shows every
// few buffers, so the meters can be watched moving with the play position.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "tools/kvhost/Commands.h"
#include "tools/kvhost/EditorCapture.h"
#include "tools/kvhost/Failure.h"
#include "tools/kvhost/Session.h"

namespace kvhost {

int ProcessCommand(int argc, char** argv) {
  std::vector<std::string> valued = kSettingsOptions;
  for (const char* o : {"--buffer", "--editor-frames", "--frame-every"}) valued.push_back(o);
  Args args(argc, argv, 2, valued, {"--verbose", "--mono-to-stereo"});
  args.ExpectPositional(2, "process IN OUT [--set NAME=TEXT]... [--preset FILE | --chunk FILE] [--buffer FRAMES] "
                           "[--editor-frames DIR [--frame-every BUFFERS]] [--mono-to-stereo] [--verbose]");
  const SettingsRequest request = SettingsFromArgs(args);
  const uint32_t frames = static_cast<uint32_t>(args.Number("--buffer", 512, 1, 65536));
  const long every = args.Number("--frame-every", 8, 1, 1000000);
  const std::string frameDir = args.Value("--editor-frames");
  StereoAudio input = ReadStereo(args.Positional()[0], args.Has("--mono-to-stereo"));
  if (!frameDir.empty() && mkdir(frameDir.c_str(), 0777) != 0 && errno != EEXIST)
    Fail(frameDir + ": cannot create the folder");
  Session session(argv[0], input.sampleRate, args.Has("--verbose"));
  ApplySettings(session.module, session.slot, request);
  std::function<void(size_t)> capture;
  if (!frameDir.empty()) {
    OpenEditor(session);
    capture = [&](size_t buffer) {
      if (buffer % static_cast<size_t>(every) != 0) return;
      char name[32];
      std::snprintf(name, sizeof name, "/editor-%06zu.png", buffer / static_cast<size_t>(every));
      WriteEditorPng(frameDir + name);
    };
  }
  WriteStereo24(args.Positional()[1], session.Process(input, frames, capture));
  return 0;
}

}  // namespace kvhost
