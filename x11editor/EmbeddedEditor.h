// The editor embedded in a host's X11 window, for any format: the soft
// editor shown in a child window of the host's, talking to its instance
// through an InstanceLink.
//
// The host's run loop drives it: it watches Fd() and calls OnFd() when the
// descriptor is readable, and calls OnTimer() every kTimerMilliseconds.
// A host without a run loop lets it run a thread of its own instead
// (RunOwnLoop). Each timer round takes the instance's words that changed
// since the last round into the editor, runs the editor's messages, hands
// the words the editor changed to the link with the begin and end of a held
// drag around its changes, hands on the words without a host parameter when
// the editor changed them, draws new meter readings and shows the picture.
//
// Pointer input arrives on a thread of its own (X11Input), so a held press
// and the editor's drag thread run on the wall clock as in the DLL; menus
// and boxes open modally inside a round, as X11 windows over the editor.
// Any number of editors live at once, each with its own soft desktop and
// X11 connections. Destroying one closes it: a drag still held ends first.
//
// Threads: every call on the host's editor thread (the thread of its run
// loop); with RunOwnLoop, the rounds and every link call on the editor's own
// thread until it is destroyed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "instance/HostParameters.h"  // here, before Xlib's macros
#include "instance/InstanceLink.h"
#include "instance/PortlessWords.h"
#include "params/ParamBlock.h"
#include "x11editor/SoftEditor.h"
#include "x11editor/UiPrompts.h"
#include "x11editor/X11Input.h"
#include "x11editor/X11View.h"

namespace kv {

class EmbeddedEditor {
 public:
  // The host's timer period.
  static constexpr uint32_t kTimerMilliseconds = 30;

  // Opens the editor in the host's X11 window `parent` (0: a window of its
  // own) at the host's rate, 8000 to 768000 Hz, showing the link's words;
  // null when the display, the window or the editor could not be had.
  // `moduleFile` is the plug-in's file (null: the library's own): its kveq
  // folder beside it holds the factory presets and the manual. In the host's
  // window the host alone closes the editor: its Close button shows inactive.
  static std::unique_ptr<EmbeddedEditor> Open(InstanceLink& link, uint32_t sampleRate, unsigned long parent,
                                              const char* moduleFile);
  ~EmbeddedEditor();
  EmbeddedEditor(const EmbeddedEditor&) = delete;
  EmbeddedEditor& operator=(const EmbeddedEditor&) = delete;

  // The editor's X11 window, and its size in pixels.
  unsigned long Window() const { return view_.Handle(); }
  static int Width();
  static int Height();

  // Shown (as it opens) or hidden, for hosts that hide an editor they keep.
  void Show(bool show) { view_.Show(show); }

  // The descriptor to watch for reading, and what to call when it is readable.
  int Fd() const { return view_.EventDescriptor(); }
  void OnFd();
  // One round. True once when the user closed the editor's window of its
  // own (its Close button or the window manager's close); the host hides or
  // destroys it then, or goes on and the editor shows again.
  bool OnTimer();
  // A thread of its own runs the rounds from now on; false when it could not
  // start. The host makes no other call but the destructor then.
  bool RunOwnLoop();

  // The soft editor's desktop, its window there and its picture, as the
  // X11 window shows them.
  platform::SoftPlatform& Desktop() { return editor_.Desktop(); }
  platform::WindowHandle EditorWindow() const { return editor_.EditorWindow(); }
  platform::SoftBitmap Picture() const { return editor_.Picture(); }
  const Assignment& Shown() const { return editor_.Shown(); }

 private:
  EmbeddedEditor(InstanceLink& link, uint32_t sampleRate);
  bool Start(unsigned long parent, const char* moduleFile);
  void TakeInstanceWords();
  void HandOnEdits();
  void StopOwnLoop();

  InstanceLink& link_;
  SoftEditor editor_;
  X11View view_;
  X11Input input_{editor_.Desktop()};  // stops before the window goes
  UiPrompts prompts_{editor_.Desktop()};
  // The words as the editor and the instance last agreed on them.
  int32_t known_[kParamCount] = {};
  PortlessWords knownPortless_;
  int gestureWord_ = -1;  // the word of the held drag told to the link
  uint32_t meterStamp_ = 0;
  bool windowClosed_ = false;  // asked by the window manager since the last round
  // The thread of RunOwnLoop and the pipe that stops it.
  std::thread ownLoop_;
  int stopPipe_[2] = {-1, -1};
};

}  // namespace kv
