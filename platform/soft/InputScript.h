// Scripts of what a user does at a window on the soft desktop, one command a
// line ('#' starts a comment; coordinates are client pixels of the window):
//
//   move X Y | down left|right | up left|right | click left|right X Y
//   wheel N          one wheel message of N x 120, positive away from the user
//   key shift|ctrl down|up
//   wait MS          time passes on the virtual clock; other threads run
//   menu K|none, dialog PATH|cancel, box OK   answers to the next prompts
//   set NAME=TEXT, transport 0|1, snapshot FILE.png, expect NAME=TEXT
//                    actions of the host, which the player hands to its host
//
// Every line is laid out on the clock before anything is played, so a press
// that waits for its release sees the release the script gives it, and every
// line acts in the order written. A host line acts when the input before it
// has arrived and the window thread looks for input again: in the host's
// message loop, or inside the module's own wait (a click's, the About
// box's); while a menu or dialog is open, only a host line before the answer
// it takes (a snapshot then shows the open menu), the later ones and the
// input behind them waiting until it closes. Answers go to the prompts of
// their kind in order; input given at the instant a menu opens (the release
// of the press that opened it) goes to the menu. A prompt without an
// answer, or an answer no prompt took, fails the script.
#pragma once

#include <string>
#include <vector>

#include "platform/soft/SoftPlatform.h"

namespace kv::platform {

struct ScriptLine {
  enum class Kind { Input, Wait, Answer, Host };
  int number = 0;  // in the script's text, from 1
  Kind kind = Kind::Input;
  std::vector<SoftPlatform::Input> inputs;  // Input: a click is three
  uint32_t waitMs = 0;
  SoftPlatform::Answer answer;
  std::string verb, argument;  // Host: "set", "transport", "snapshot", "expect"
};

struct ScriptError {
  int line = 0;
  std::string reason;
};

// false with the first faulty line and why.
bool ParseInputScript(const std::string& text, std::vector<ScriptLine>& lines, ScriptError& error);

// What the host does for the script's host lines; false with a reason.
class ScriptHost {
 public:
  virtual bool Perform(const std::string& verb, const std::string& argument, std::string& reason) = 0;

 protected:
  ~ScriptHost() = default;
};

// Plays the script at `window` on the desktop's virtual clock (the calling
// thread must be its driver). Fails at the first host action that fails, or
// when a prompt came with no answer queued.
bool PlayInputScript(SoftPlatform& desktop, WindowHandle window, const std::vector<ScriptLine>& lines,
                     ScriptHost& host, ScriptError& error);

}  // namespace kv::platform
