/*
 * Keeps a ring of recent writes for each word: Wrote adds at the newest end, TakeEcho removes from
 * the oldest.
 */
#include "lv2/ui/PortEchoes.h"

namespace kv {

void PortEchoes::Wrote(int word, int32_t v, Clock::time_point now) {
  Waiting& w = waiting_[word];
  if (now - w.latest > kWindow) w.count = 0;
  if (w.count == kDepth) {
    w.first = (w.first + 1) % kDepth;
    --w.count;
  }
  w.values[(w.first + w.count) % kDepth] = v;
  ++w.count;
  w.latest = now;
}

bool PortEchoes::TakeEcho(int word, int32_t v, Clock::time_point now) {
  Waiting& w = waiting_[word];
  if (now - w.latest > kWindow) w.count = 0;
  for (int i = 0; i < w.count; ++i) {
    if (w.values[(w.first + i) % kDepth] != v) continue;
    // With 5, 7, 9 waiting, an echo of 7 drops 5 and 7.
    w.first = (w.first + i + 1) % kDepth;
    w.count -= i + 1;
    return true;
  }
  return false;
}

}  // namespace kv
