/*
 * Plays a parsed input script at the editor and prints the settings it leaves behind. The whole
 * script is parsed before the editor opens, so a syntax error stops the run early. While the
 * player runs, host lines come back through KvhostScriptHost, which turns them into module
 * commands, snapshots or checks on the same session. Errors from parsing and playing alike end as
 * one Failure naming the script's file and line.
 */
#include "tools/kvhost/EditorScript.h"

#include <algorithm>
#include <cstdio>

#include "params/ParamTable.h"
#include "platform/soft/InputScript.h"
#include "platform/soft/SoftMessages.h"
#include "tools/kvhost/EditorCapture.h"
#include "tools/kvhost/Failure.h"
#include "tools/kvhost/PngName.h"
#include "tools/kvhost/SettingsOptions.h"
#include "tools/kvhost/SlotSettings.h"

namespace kvhost {
namespace {

using kv::platform::SoftPlatform;

constexpr size_t kScriptLimit = 1 << 20;
constexpr uint32_t kStartTime = 1000;  // any tick count will do; a fixed one repeats exactly

// Word p of the stored block, as the settings chunk carries it.
int32_t StoredWord(kv::AssignmentRecord& record, int p) {
  // These three are held in the record itself; other words are read from whichever memory is
  // active, so the result for them depends on the A/B choice.
  switch (p) {
    case kv::bypass: return record.bypass;
    case kv::hq: return record.hq;
    case kv::abSelect: return record.abSelect;
    default: return record.ActiveMemory()[p];
  }
}

// The host lines of a script, done as the real host does them.
class KvhostScriptHost : public kv::platform::ScriptHost {
 public:
  // Keeps references only: session and options must outlive the host object.
  KvhostScriptHost(Session& session, const ScriptOptions& options) : session_(session), options_(options) {}

  // A Failure must not pass through the player, so it becomes false plus a reason. Only the
  // message is kept: the Failure that failAt throws later has status 1, even if the first one
  // carried 2.
  bool Perform(const std::string& verb, const std::string& argument, std::string& reason) override {
    try {
      Do(verb, argument);
      return true;
    } catch (const Failure& f) {
      reason = f.message;
      return false;
    }
  }

 private:
  void Do(const std::string& verb, const std::string& argument) {
    kv::FxPlugInInfo& record = session_.module.Record();
    record.cmdSlot = session_.slot;
    record.cmdChannel = 0;
    if (verb == "transport") {
      // Start is sent in both cases and runState tells them apart; an argument other than "1"
      // counts as stopped.
      record.runState = argument == "1" ? 1 : 0;
      session_.module.Command(kv::commandStart);
    } else if (verb == "snapshot") {
      RequirePngName(argument);
      // With --out shots, "a.png" goes to "shots/a.png" while "/tmp/a.png" stays as it is.
      const bool relative = !argument.empty() && argument[0] != '/';
      WriteScreenPng(relative && !options_.outDir.empty() ? options_.outDir + "/" + argument : argument);
    } else {
      const WordSetting word = ParseSetOption(argument);
      const std::string name = kv::Info(word.param).name;
      if (verb == "expect") {
        // Reads the settings back from the module and compares stored integers, not text, so
        // different spellings that parse to the same value match.
        kv::AssignmentRecord settings = ReadSlotSettings(session_.module, session_.slot);
        const int32_t stored = StoredWord(settings, word.param);
        if (stored != word.value)
          Fail(name + " is " + kv::ValueToText(word.param, stored) + ", expected " +
               kv::ValueToText(word.param, word.value));
        return;
      }
      // Refused only for setting: an expect line has returned by now, so it can still check these
      // two words.
      if (word.param == kv::hq || word.param == kv::graphRange)
        Fail(name + " is not automated by the host: switch it in the editor");
      record.cmdIndex = word.param;
      record.cmdValue = word.value;
      // The word is set before the redraw is asked for, so that the editor has the new value to
      // draw.
      session_.module.Command(kv::commandSetAndApplyWord);
      session_.module.Command(kv::commandRedrawWord);
    }
  }

  Session& session_;
  const ScriptOptions& options_;
};

// The host codes, boxes and opened documents in the order they came.
void PrintLog() {
  const uint32_t saw = kv::platform::SoftMessageNumber("SawFxExecuteFunction");
  struct Line {
    uint64_t order;
    std::string text;
  };
  // The desktop keeps three separate lists, but their entries carry a common order number. Host
  // codes numbered 1 and 4 and a box numbered 3 come out as host, box, host.
  std::vector<Line> lines;
  for (const SoftPlatform::SentMessage& m : Desktop().SentMessages())
    if (m.message == saw)
      lines.push_back({m.order, "host " + std::to_string(static_cast<unsigned>(m.wParam)) + " " +
                                    std::to_string(static_cast<long>(m.lParam))});
  for (const SoftPlatform::Box& b : Desktop().Boxes()) lines.push_back({b.order, "box " + b.text});
  for (const SoftPlatform::OpenedDocument& d : Desktop().OpenedDocuments()) lines.push_back({d.order, "open " + d.path});
  std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.order < b.order; });
  for (const Line& l : lines) std::printf("%s\n", l.text.c_str());
}

}  // namespace

void RunEditorScript(Session& session, const ScriptOptions& options) {
  const std::vector<uint8_t> bytes = ReadFileBytes(options.scriptFile, kScriptLimit);
  std::vector<kv::platform::ScriptLine> lines;
  kv::platform::ScriptError error;
  // Captures error by reference, so it reports whatever the parser or the player filled in last.
  auto failAt = [&] { Fail(options.scriptFile + ":" + std::to_string(error.line) + ": " + error.reason); };
  if (!kv::platform::ParseInputScript(std::string(bytes.begin(), bytes.end()), lines, error)) failAt();
  // Must come before OpenEditor, so that the editor lives on the virtual clock from its first
  // moment.
  Desktop().UseVirtualClock(kStartTime);
  OpenEditor(session);
  KvhostScriptHost host(session, options);
  const bool played = kv::platform::PlayInputScript(Desktop(), EditorWindow(), lines, host, error);
  // Printed before a failed run is reported, so the log also shows what led up to the failure; the
  // settings below are printed only after a full run.
  if (options.log) PrintLog();
  if (!played) failAt();
  kv::AssignmentRecord record = ReadSlotSettings(session.module, session.slot);
  for (int p = 0; p < kv::kParamCount; ++p)
    std::printf("%s=%s\n", kv::Info(p).name, kv::ValueToText(p, StoredWord(record, p)).c_str());
}

}  // namespace kvhost
