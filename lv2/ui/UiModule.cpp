#include "lv2/ui/UiModule.h"

#include <random>

#include "lv2/PortMapping.h"
#include "params/ParamTable.h"

namespace kv {

namespace {

bool HasWord(const PortInfo& port) { return port.role == PortRole::Word || port.role == PortRole::Enabled; }

}  // namespace

UiModule::UiModule(uint32_t sampleRate) : editor_(sampleRate) {
  // Apart from every other editor, in this process or another.
  while (id_ == 0) id_ = std::random_device{}();
}

bool UiModule::Open() {
  if (!editor_.Open()) return false;
  for (int p = 0; p < kParamCount; ++p) portWords_[p] = Shown().live.Get(p);
  knownWords_ = editor_.ShownPortlessWords();
  return true;
}

void UiModule::TakePortValue(int port, float value) {
  if (port < 0 || port >= kPortCount || !editor_.IsOpen()) return;
  const PortInfo& info = PortAt(port);
  if (info.role == PortRole::Meter) {
    editor_.TakeMeterLevel(info.channel, value);
    return;
  }
  if (!HasWord(info)) return;
  const std::optional<int32_t> v = WordOfPortValue(info.word, value);
  if (!v) return;
  // An echo of a write, the latest or (late) an older one, or the value the
  // port had already: no change by the host. An editor change not yet
  // written (the drag thread's) stands.
  if (echoes_.TakeEcho(info.word, *v, PortEchoes::Clock::now()) || *v == portWords_[info.word]) return;
  portWords_[info.word] = *v;
  if (Shown().live.Get(info.word) != *v) editor_.SetWord(info.word, *v);
}

bool UiModule::RunMessages(UiHost& host) {
  if (!editor_.IsOpen()) return false;
  const bool closed = editor_.RunRound();
  const int held = HeldPort();
  const int released = held != touchedPort_ ? touchedPort_ : -1;
  if (held != touchedPort_ && held >= 0) host.TouchPort(held, true);
  WriteChangedPorts(host);
  if (released >= 0) host.TouchPort(released, false);
  touchedPort_ = held;
  if (const PortlessWords shown = editor_.ShownPortlessWords(); shown != knownWords_) {
    knownWords_ = shown;
    host.SendPortlessWords({shown, id_, ++serial_});
  }
  return closed;
}

void UiModule::EndTouch(UiHost& host) {
  if (touchedPort_ >= 0) host.TouchPort(touchedPort_, false);
  touchedPort_ = -1;
}

// The port of the word a held drag edits, or -1.
int UiModule::HeldPort() const { return editor_.HeldWord() >= 0 ? PortOfWord(editor_.HeldWord()) : -1; }

void UiModule::TakePortlessWords(const PortlessMessage& m) {
  if (!editor_.IsOpen() || !InRange(m.words)) return;
  // Its own message, overtaken by a later one it sent.
  if (m.sender == id_ && m.serial != serial_) return;
  knownWords_ = m.words;
  if (m.words != editor_.ShownPortlessWords()) editor_.ShowPortlessWords(m.words);
}

void UiModule::WriteChangedPorts(UiHost& host) {
  const Assignment& a = Shown();
  const PortEchoes::Clock::time_point now = PortEchoes::Clock::now();
  for (int k = 0; k < kPortCount; ++k) {
    const PortInfo& info = PortAt(k);
    if (!HasWord(info)) continue;
    const int32_t v = a.live.Get(info.word);
    if (v == portWords_[info.word]) continue;
    portWords_[info.word] = v;
    echoes_.Wrote(info.word, v, now);
    host.WritePort(k, static_cast<float>(PortValueOfWord(info.word, v)));
  }
}

}  // namespace kv
