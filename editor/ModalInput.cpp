/*
 * Runs a nested message loop that hands input to the caller's test and dispatches everything else,
 * until input, a quit, the finished test or the time limit ends it.
 */
#include "editor/ModalInput.h"

namespace kv {

using namespace platform;

bool RunModalWait(Platform& p, const ModalWait& wait) {
  const uint32_t start = p.TickCount();
  const bool limited = wait.timeoutMs != kWaitForever;
  bool quit = false, ended = false;
  int quitCode = 0;
  // Checked before each message is taken, so messages after the ending one stay queued.
  auto over = [&] { return ended || (quit && wait.quitEnds) || (wait.finished != nullptr && wait.finished(wait.context)); };
  for (;;) {
    QueuedMessage m;
    while (!over() && p.TakeMessage(0, kMsgOther, m)) {
      if (m.message == kMsgQuit) {
        quit = true;
        quitCode = static_cast<int>(m.w);
      } else if (m.input) {
        ended = wait.ends(m);
      } else {
        p.DispatchTakenMessage(m);
      }
    }
    if (over()) break;
    const uint32_t elapsed = p.TickCount() - start;  // unsigned: right across the counter's wrap
    if (limited && elapsed >= wait.timeoutMs) break;
    // With a time limit, a false return just loops round to the elapsed check; without one it
    // means nothing more can arrive.
    if (!p.WaitForMessage(limited ? wait.timeoutMs - elapsed : kWaitForever) && !limited) break;
  }
  // Posted only after the loop, since inside it TakeMessage would fetch the same quit again.
  if (quit) p.PostQuit(quitCode);
  return ended;
}

}  // namespace kv
