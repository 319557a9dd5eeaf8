// kvhost response OUT.png: the response of an assignment with the given
// settings, drawn large and labelled. The settings go into the module as for
// processing; the curves come from the same response code the editor's graph
// uses, fed with the settings the module gives back.
#include "graph/BandResponse.h"
#include "params/ApplyParameter.h"
#include "params/OfflineEnvironment.h"
#include "params/Assignment.h"
#include "params/ParamTable.h"
#include "tools/kvhost/Commands.h"
#include "tools/kvhost/PngName.h"
#include "tools/kvhost/ResponsePlot.h"
#include "tools/kvhost/Session.h"
#include "tools/kvhost/SlotSettings.h"

namespace kvhost {
void WriteSessionResponsePng(Session& session, const std::string& path, int width, bool showBands) {
  kv::AssignmentRecord record = ReadSlotSettings(session.module, session.slot);
  static kv::Assignment a;  // large: kept out of the stack
  for (int p = 0; p < kv::kParamCount; ++p) a.live.Set(p, kv::Info(p).defaultValue);
  const int32_t* memory = record.ActiveMemory();
  for (int p = kv::kFirstMemoryWord; p <= kv::kLastMemoryWord; ++p) a.live.Set(p, memory[p]);
  a.live.Set(kv::hq, record.hq);
  kv::OfflineEnvironment offline;
  kv::ApplyParameter(offline, 0, a.Params(), -1);

  static kv::BandResponse bands;
  static kv::ModeTotals totals;
  kv::ComputeBandResponse(bands, totals, a.live, a.derived, a.coefficients, -1);
  ResponsePicture picture{bands, totals, {}, showBands, width};
  for (int band = 1; band <= 7; ++band) picture.modes[band] = kv::LiveWord(a.live, kv::ModeParam(band));
  WriteResponsePng(picture, path);
}

int ResponseCommand(int argc, char** argv) {
  std::vector<std::string> valued = kSettingsOptions;
  valued.push_back("--width");
  Args args(argc, argv, 2, valued, {"--bands", "--verbose"});
  args.ExpectPositional(1, "response OUT.png [--set NAME=TEXT]... [--preset FILE] [--chunk FILE] [--width W] [--bands]");
  RequirePngName(args.Positional()[0]);
  const SettingsRequest request = SettingsFromArgs(args);
  const int width = static_cast<int>(args.Number("--width", 1600, 400, 8000));
  Session session(argv[0], 48000, args.Has("--verbose"));
  ApplySettings(session.module, session.slot, request);
  WriteSessionResponsePng(session, args.Positional()[0], width, args.Has("--bands"));
  return 0;
}

}  // namespace kvhost
