#include "x11editor/EmbeddedEditor.h"

#include <poll.h>
#include <unistd.h>

#include <new>

#include "editor/Layout.h"
#include "x11editor/DesktopPaths.h"

namespace kv {

namespace {

constexpr char kTitle[] = "Karvelo Equalizer";

bool HasParameter(int p) { return HostParameterOfWord(p) >= 0; }

}  // namespace

EmbeddedEditor::EmbeddedEditor(InstanceLink& link, uint32_t sampleRate) : link_(link), editor_(sampleRate) {}

std::unique_ptr<EmbeddedEditor> EmbeddedEditor::Open(InstanceLink& link, uint32_t sampleRate, unsigned long parent,
                                                     const char* moduleFile) {
  std::unique_ptr<EmbeddedEditor> e(new (std::nothrow) EmbeddedEditor(link, sampleRate));
  if (e == nullptr || !e->Start(parent, moduleFile)) return nullptr;
  return e;
}

bool EmbeddedEditor::Start(unsigned long parent, const char* moduleFile) {
  if (moduleFile != nullptr) editor_.Desktop().SetModuleFileName(DesktopPath(moduleFile).c_str());
  if (!editor_.Open()) return false;
  if (parent != 0) editor_.DisableClose();
  // The instance's words, then the words without a host parameter, as
  // restored settings show them.
  for (int p = 0; p < kParamCount; ++p) {
    known_[p] = editor_.Shown().live.Get(p);
    if (!HasParameter(p)) continue;
    known_[p] = link_.Word(p);
    if (editor_.Shown().live.Get(p) != known_[p]) editor_.SetWord(p, known_[p]);
  }
  knownPortless_ = link_.PortlessWordsNow();
  if (knownPortless_ != editor_.ShownPortlessWords()) editor_.ShowPortlessWords(knownPortless_);
  if (!view_.Open(static_cast<::Window>(parent), kTitle, kEditorWidth, kEditorHeight) ||
      !input_.Start(view_.Handle(), editor_.EditorWindow()))
    return false;
  prompts_.SetView(view_);
  prompts_.SetEditor(editor_.EditorWindow());
  editor_.Desktop().SetAnswerer(&prompts_);
  view_.Present(editor_.Picture());
  view_.Show(true);
  return true;
}

EmbeddedEditor::~EmbeddedEditor() {
  StopOwnLoop();
  if (gestureWord_ >= 0) link_.EndGesture(gestureWord_);
  editor_.Desktop().SetAnswerer(nullptr);
  input_.Stop();
}

int EmbeddedEditor::Width() { return kEditorWidth; }
int EmbeddedEditor::Height() { return kEditorHeight; }

void EmbeddedEditor::OnFd() {
  if (view_.HandleEvents()) windowClosed_ = true;
}

bool EmbeddedEditor::OnTimer() {
  OnFd();
  TakeInstanceWords();
  const bool closePressed = editor_.RunRound();
  HandOnEdits();
  input_.SetEditor(editor_.EditorWindow());
  prompts_.SetEditor(editor_.EditorWindow());
  view_.Present(editor_.Picture());
  const bool closed = windowClosed_ || closePressed;
  windowClosed_ = false;
  return closed;
}

// What changed on the instance's side: the host's automation, a restored
// state. An editor change not handed on yet (the drag thread's) stands.
void EmbeddedEditor::TakeInstanceWords() {
  for (int p = 0; p < kParamCount; ++p) {
    if (!HasParameter(p)) continue;
    const int32_t v = link_.Word(p);
    if (v == known_[p]) continue;
    known_[p] = v;
    if (editor_.Shown().live.Get(p) != v) editor_.SetWord(p, v);
  }
  if (const PortlessWords w = link_.PortlessWordsNow(); w != knownPortless_) {
    knownPortless_ = w;
    if (w != editor_.ShownPortlessWords()) editor_.ShowPortlessWords(w);
  }
  if (const MeterReading m = link_.Meters(); m.stamp != meterStamp_) {
    meterStamp_ = m.stamp;
    editor_.TakeMeterLevel(0, m.levelDb[0]);
    editor_.TakeMeterLevel(1, m.levelDb[1]);
  }
}

// Every word the editor changed, compared with what the instance last had,
// so that changes of many words at once (the high-quality switch, an A/B
// switch) reach it too; a held drag's gesture begins before its first change
// and ends after its last.
void EmbeddedEditor::HandOnEdits() {
  const int held = editor_.HeldWord();
  const int released = held != gestureWord_ ? gestureWord_ : -1;
  if (held != gestureWord_ && held >= 0) link_.BeginGesture(held);
  for (int p = 0; p < kParamCount; ++p) {
    if (!HasParameter(p)) continue;
    const int32_t v = editor_.Shown().live.Get(p);
    if (v == known_[p]) continue;
    known_[p] = v;
    link_.SetWord(p, v);
  }
  if (released >= 0) link_.EndGesture(released);
  gestureWord_ = held;
  if (const PortlessWords w = editor_.ShownPortlessWords(); w != knownPortless_) {
    knownPortless_ = w;
    link_.SetPortlessWords(w);
  }
}

bool EmbeddedEditor::RunOwnLoop() {
  if (ownLoop_.joinable() || pipe(stopPipe_) != 0) return false;
  try {
    ownLoop_ = std::thread([this] {
      pollfd fds[2] = {{Fd(), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
      for (;;) {
        const int ready = poll(fds, 2, static_cast<int>(kTimerMilliseconds));
        if (ready > 0 && fds[1].revents != 0) return;
        if (ready > 0 && fds[0].revents != 0) OnFd();
        // Nobody to hide it: a closed editor shows again.
        OnTimer();
      }
    });
  } catch (...) {
    return false;
  }
  return true;
}

void EmbeddedEditor::StopOwnLoop() {
  if (ownLoop_.joinable()) {
    const char stop = 1;
    if (write(stopPipe_[1], &stop, 1) != 1) {
      // A pipe that cannot take one byte is gone; the thread sees it closed.
    }
    ownLoop_.join();
  }
  for (int& end : stopPipe_) {
    if (end >= 0) close(end);
    end = -1;
  }
}

}  // namespace kv
