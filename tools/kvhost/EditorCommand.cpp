// kvhost editor OUT.png: opens the module's editor on an assignment with the
// given settings and writes what the window shows; with --script, plays
// mouse input at it instead.
#include <cstdio>
#include <string>

#include "editor/Layout.h"
#include "platform/soft/SoftPlatform.h"
#include "tools/kvhost/Commands.h"
#include "tools/kvhost/EditorCapture.h"
#include "tools/kvhost/EditorScript.h"
#include "tools/kvhost/Failure.h"
#include "tools/kvhost/PngName.h"
#include "tools/kvhost/Session.h"

namespace kvhost {

// Both modes share the settings, screen size and session set up here, and part only at the end,
// once the settings are applied. A script names its own snapshots, so that mode expects no
// positional name.
int EditorCommand(int argc, char** argv) {
  std::vector<std::string> valued = kSettingsOptions;
  valued.insert(valued.end(), {"--screen", "--script", "--out"});
  Args args(argc, argv, 2, valued, {"--verbose", "--log"});
  const bool scripted = args.Has("--script");
  if (scripted) {
    args.ExpectPositional(0, "editor --script FILE [--out DIR] [--log] [--set NAME=TEXT]... [--preset FILE] [--chunk FILE]");
  } else {
    args.ExpectPositional(1, "editor OUT.png [--set NAME=TEXT]... [--preset FILE] [--chunk FILE] [--screen WxH]");
    RequirePngName(args.Positional()[0]);
  }
  const SettingsRequest request = SettingsFromArgs(args);
  if (args.Has("--screen")) {
    int w = 0, h = 0;
    char tail = 0;
    // The %c catches leftovers: "1600x1200" converts two fields as wanted, while "1600x1200px"
    // converts a third and is refused. Each side may be at most 16384.
    if (std::sscanf(args.Value("--screen").c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < kv::kEditorWidth ||
        h < kv::kEditorHeight ||
        w > 16384 || h > 16384)
      FailArgument("--screen " + args.Value("--screen") + ": expected WIDTHxHEIGHT of at least " +
                   std::to_string(kv::kEditorWidth) + "x" + std::to_string(kv::kEditorHeight));
    // Set before the session is made and the editor opened, so both start on a desktop of this
    // size.
    Desktop().SetScreenSize({w, h});
  }
  Session session(argv[0], 48000, args.Has("--verbose"));
  ApplySettings(session.module, session.slot, request);
  if (scripted) {
    // RunEditorScript opens the editor itself, after switching the desktop to its virtual clock,
    // so it must be reached before the OpenEditor below.
    RunEditorScript(session, {args.Value("--script"), args.Value("--out"), args.Has("--log")});
    return 0;
  }
  OpenEditor(session);
  WriteEditorPng(args.Positional()[0]);
  return 0;
}

}  // namespace kvhost
