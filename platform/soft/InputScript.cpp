/*
 * Turns script text into ScriptLine records and plays them on a SoftPlatform. Playing has two
 * phases: every line is queued first, with input stamped by a running time that only waits
 * advance, then a single RunFor carries the clock across the whole span. Host lines travel as
 * inputs holding just their line number, and a hook looks the line up again when that input
 * arrives. The line number also tags inputs and answers, so a failure found after the run can
 * still name its line.
 */
#include "platform/soft/InputScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace kv::platform {
namespace {

using Input = SoftPlatform::Input;
using InputKind = SoftPlatform::InputKind;

// The whole word must be consumed: "12x" fails because parsing stops at the x, "+5" because
// from_chars takes no plus sign, and an overflowing number through the error code. A number
// outside low..high is still written to out, so use out only after true.
bool Number(const std::string& word, long long low, long long high, long long& out) {
  const char* end = word.data() + word.size();
  const auto [rest, failure] = std::from_chars(word.data(), end, out);
  return failure == std::errc() && rest == end && out >= low && out <= high;
}

bool Button(const std::string& word, int& out) {
  if (word == "left") out = SoftPlatform::kLeftButton;
  else if (word == "right") out = SoftPlatform::kRightButton;
  else return false;
  return true;
}

// One line's words, or a reason why they are not a command.
bool ParseLine(const std::vector<std::string>& w, ScriptLine& line, std::string& reason) {
  const std::string& verb = w[0];
  const size_t n = w.size();
  auto fail = [&](const char* why) {
    reason = why;
    return false;
  };
  // The count leaves out the verb: "move 3 4" is three words and passes with a count of 2.
  auto arguments = [&](size_t count, const char* usage) {
    if (n == count + 1) return true;
    reason = std::string("expected: ") + usage;
    return false;
  };
  long long x = 0, y = 0;
  // Indexes w without a bounds check, so callers test arguments() first and rely on || stopping
  // there.
  auto point = [&](size_t at) {
    if (Number(w[at], 0, 65535, x) && Number(w[at + 1], 0, 65535, y)) return true;
    reason = "a position is two numbers from 0 to 65535";
    return false;
  };
  Input input;
  input.tag = line.number;
  if (verb == "move") {
    if (!arguments(2, "move X Y") || !point(1)) return false;
    input.kind = InputKind::Move;
    input.point = {static_cast<int>(x), static_cast<int>(y)};
    line.inputs = {input};
  } else if (verb == "down" || verb == "up") {
    if (!arguments(1, "down|up left|right")) return false;
    if (!Button(w[1], input.button)) return fail("the button is left or right");
    input.kind = verb == "down" ? InputKind::ButtonDown : InputKind::ButtonUp;
    line.inputs = {input};
  } else if (verb == "click") {
    if (!arguments(3, "click left|right X Y") || !point(2)) return false;
    if (!Button(w[1], input.button)) return fail("the button is left or right");
    Input move = input;
    move.kind = InputKind::Move;
    move.point = {static_cast<int>(x), static_cast<int>(y)};
    // Only the move carries the position; press and release keep the default point, so the move
    // has to come first.
    Input down = input, up = input;
    down.kind = InputKind::ButtonDown;
    up.kind = InputKind::ButtonUp;
    line.inputs = {move, down, up};
  } else if (verb == "wheel") {
    long long notches = 0;
    if (!arguments(1, "wheel N")) return false;
    if (!Number(w[1], -273, 273, notches) || notches == 0)
      return fail("the wheel turns by a whole number of notches, -273 to 273 and not 0");
    input.kind = InputKind::Wheel;
    // The limit keeps the product within a signed 16-bit value: 273 x 120 is 32760, while 274
    // would give 32880.
    input.delta = static_cast<int>(notches * 120);
    line.inputs = {input};
  } else if (verb == "key") {
    if (!arguments(2, "key shift|ctrl down|up")) return false;
    if (w[1] == "shift") input.key = kVirtualKeyShift;
    else if (w[1] == "ctrl") input.key = kVirtualKeyControl;
    else return fail("the key is shift or ctrl");
    // Checked before the kind is chosen, because the choice below takes every word but "down" as
    // up.
    if (w[2] != "down" && w[2] != "up") return fail("a key goes down or up");
    input.kind = w[2] == "down" ? InputKind::KeyDown : InputKind::KeyUp;
    line.inputs = {input};
  } else if (verb == "wait") {
    long long ms = 0;
    if (!arguments(1, "wait MS")) return false;
    if (!Number(w[1], 0, 86400000, ms)) return fail("the wait is 0 to 86400000 milliseconds");
    line.kind = ScriptLine::Kind::Wait;
    line.waitMs = static_cast<uint32_t>(ms);
  } else if (verb == "menu" || verb == "dialog" || verb == "box") {
    if (!arguments(1, verb == "menu" ? "menu K|none" : verb == "dialog" ? "dialog PATH|cancel" : "box OK"))
      return false;
    long long item = 0;
    // The number is only validated; the answer keeps the word itself.
    if (verb == "menu" && w[1] != "none" && !Number(w[1], 1, 100000, item))
      return fail("a menu item is counted from 1, or none");
    if (verb == "box" && w[1] != "OK") return fail("a box is answered with OK");
    line.kind = ScriptLine::Kind::Answer;
    line.answer = {verb, w[1], line.number};
  } else if (verb == "set" || verb == "expect" || verb == "transport" || verb == "snapshot") {
    if (!arguments(1, verb == "transport" ? "transport 0|1" : verb == "snapshot" ? "snapshot FILE.png"
                                                                               : "set|expect NAME=TEXT"))
      return false;
    if (verb == "transport" && w[1] != "0" && w[1] != "1") return fail("the transport is 0 or 1");
    line.kind = ScriptLine::Kind::Host;
    line.verb = verb;
    line.argument = w[1];
  } else {
    reason = "unknown command \"" + verb + "\"";
    return false;
  }
  return true;
}

}  // namespace

// On failure, lines holds the commands before the faulty one. Blank and comment lines are skipped
// but counted, so numbers match the text and rise strictly, which the player's binary search
// needs.
bool ParseInputScript(const std::string& text, std::vector<ScriptLine>& lines, ScriptError& error) {
  lines.clear();
  std::istringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    // Splitting at whitespace means an argument cannot contain a space.
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    ScriptLine line;
    line.number = number;
    if (!ParseLine(w, line, error.reason)) {
      error.line = number;
      return false;
    }
    lines.push_back(line);
  }
  return true;
}

bool PlayInputScript(SoftPlatform& desktop, WindowHandle window, const std::vector<ScriptLine>& lines,
                     ScriptHost& host, ScriptError& error) {
  desktop.RequireAnswers(true);
  // Lines without a wait between them share one instant. From 1000, a move, "wait 200" and a click
  // are stamped 1000, then 1200 for all three click inputs.
  uint64_t time = desktop.ClockTime();
  for (const ScriptLine& line : lines) {
    switch (line.kind) {
      case ScriptLine::Kind::Input:
        for (Input input : line.inputs) {
          input.time = time;
          if (input.kind == InputKind::Move) input.relativeTo = window;
          desktop.QueueInput(input);
        }
        break;
      case ScriptLine::Kind::Wait: time += line.waitMs; break;
      case ScriptLine::Kind::Answer: desktop.QueueAnswer(line.answer); break;
      case ScriptLine::Kind::Host: {
        Input action;
        action.kind = InputKind::Host;
        action.time = time;
        action.tag = line.number;
        desktop.QueueInput(action);
        break;
      }
    }
  }
  bool failed = false;
  // After the first failure the run goes on, but later host lines are skipped and the first error
  // is kept.
  desktop.SetHostHook([&](int number) {
    const auto line = std::lower_bound(lines.begin(), lines.end(), number,
                                       [](const ScriptLine& l, int n) { return l.number < n; });
    std::string reason;
    if (failed || line == lines.end() || host.Perform(line->verb, line->argument, reason)) return;
    error = {number, reason};
    failed = true;
  });
  const uint64_t now = desktop.ClockTime();
  // The comparison keeps the unsigned subtraction from wrapping.
  desktop.RunFor(time > now ? static_cast<uint32_t>(time - now) : 0);
  // The hook refers to this call's locals and parameters, so it must be gone before returning.
  desktop.SetHostHook(nullptr);
  // A host failure is reported ahead of prompt faults, and an unanswered prompt ahead of a
  // leftover answer.
  if (failed) return false;
  SoftPlatform::Unanswered prompt;
  if (desktop.TakeUnanswered(prompt)) {
    error = {prompt.tag, !prompt.problem.empty() ? prompt.problem
                                                 : "a " + prompt.kind + " came with no answer queued (" +
                                                       prompt.detail + ")"};
    return false;
  }
  SoftPlatform::Answer left;
  if (desktop.TakeLeftoverAnswer(left)) {
    error = {left.tag, "no " + left.kind + " came for this answer"};
    return false;
  }
  return true;
}

}  // namespace kv::platform
