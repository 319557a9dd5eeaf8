// kvhost process IN OUT: equalises an audio file through the module, block
// by block, so a file of any length takes the same memory.
// --editor-frames DIR also opens the editor and writes what it shows every
// few buffers, so the meters can be watched moving with the play position.
#include <cstdio>

#include "tools/kvhost/Commands.h"
#include "tools/kvhost/EditorCapture.h"
#include "tools/kvhost/Failure.h"
#include "tools/kvhost/Folders.h"
#include "tools/kvhost/OutputFile.h"
#include "tools/kvhost/Printable.h"
#include "tools/kvhost/ProgressLine.h"
#include "tools/kvhost/Session.h"
#include "tools/kvhost/StereoReader.h"
#include "tools/kvhost/StereoWriter.h"

namespace kvhost {

namespace {

// Builds the one message for a file shorter than its header claims, used for the early strict
// failure, the late strict failure and the warning.
std::string Truncation(const std::string& path, int64_t frames, int64_t claimed) {
  return path + ": the file ends after " + std::to_string(frames) + " of " + std::to_string(claimed) + " frames";
}

}  // namespace

int ProcessCommand(int argc, char** argv) {
  std::vector<std::string> valued = kSettingsOptions;
  for (const char* o : {"--buffer", "--editor-frames", "--frame-every"}) valued.push_back(o);
  Args args(argc, argv, 2, valued, {"--verbose", "--mono-to-stereo", "--strict", "--quiet"});
  args.ExpectPositional(2, "process IN OUT [--set NAME=TEXT]... [--preset FILE | --chunk FILE] [--buffer FRAMES] "
                           "[--editor-frames DIR [--frame-every BUFFERS]] [--mono-to-stereo] [--strict] [--quiet] "
                           "[--verbose]");
  const std::string& inPath = args.Positional()[0];
  const std::string& outPath = args.Positional()[1];
  const SettingsRequest request = SettingsFromArgs(args);
  const uint32_t frames = static_cast<uint32_t>(args.Number("--buffer", 512, 1, 65536));
  const long every = args.Number("--frame-every", 8, 1, 1000000);
  const std::string frameDir = args.Value("--editor-frames");
  ContainerOf(outPath);
  StereoReader input(inPath, args.Has("--mono-to-stereo"));
  const bool strict = args.Has("--strict");
  // When the reader can tell the real length up front, --strict refuses a short file here, before
  // the module is loaded or the output opened. A file whose length is not known yet passes this
  // point and is checked again after streaming.
  const std::optional<int64_t> known = input.KnownFrames();
  if (strict && known && *known < input.ClaimedFrames()) Fail(Truncation(inPath, *known, input.ClaimedFrames()));
  if (!frameDir.empty()) MakeFolders(frameDir);
  Session session(argv[0], input.SampleRate(), args.Has("--verbose"));
  ApplySettings(session.module, session.slot, request);
  ProgressLine progress(inPath, known.value_or(0), input.SampleRate(), args.Has("--quiet"));
  // Runs after each buffer. Progress is updated every time, a picture is written only when the
  // buffer number is a multiple of `every`, and the division numbers the pictures without gaps:
  // with --frame-every 8, buffer 16 gives /editor-000002.png.
  auto afterBuffer = [&](size_t buffer) {
    progress.Update(input.FramesRead());
    if (frameDir.empty() || buffer % static_cast<size_t>(every) != 0) return;
    char name[32];
    std::snprintf(name, sizeof name, "/editor-%06zu.png", buffer / static_cast<size_t>(every));
    WriteEditorPng(frameDir + name);
  };
  // The editor opens after the settings are applied and before streaming, because afterBuffer
  // captures it while the signal runs.
  if (!frameDir.empty()) OpenEditor(session);

  OutputFile output(outPath);
  StereoWriter writer(output, input.SampleRate(), known);
  // The reader may return fewer frames than asked for, which Process takes as the end of the
  // signal.
  session.Process([&](int32_t* interleaved, size_t n) { return input.Read(interleaved, n); },
                  [&](const int32_t* interleaved, size_t n) { writer.Write(interleaved, n); }, frames, afterBuffer);
  progress.Finish(input.FramesRead());
  // FramesRead is final only now, so this also catches a short file whose length was unknown at
  // the start. Under --strict the failure comes before Finish and Commit, so the output is never
  // committed; otherwise the shorter result is kept with a warning.
  if (input.FramesRead() < input.ClaimedFrames()) {
    if (strict) Fail(Truncation(inPath, input.FramesRead(), input.ClaimedFrames()));
    Warn(Truncation(inPath, input.FramesRead(), input.ClaimedFrames()));
  }
  // The writer works through `output`, so it has to finish before the commit.
  writer.Finish();
  output.Commit();
  return 0;
}

}  // namespace kvhost
