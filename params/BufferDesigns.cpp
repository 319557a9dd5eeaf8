#include "params/BufferDesigns.h"

#include <algorithm>

namespace kv {

void TakeBufferDesigns(AssignmentParams a, BufferSettings& s) {
  HeldDesigns& held = a.process.designs;
  a.coefficients.Snapshot(held);
  std::copy(std::begin(held.sections), std::end(held.sections), s.sections);
  PairSections(s);
  s.hq = held.hq;
  s.b1Slope = held.b1Slope;
  s.b7Slope = held.b7Slope;
  // Doubling is exact: the same bits as the trim target of that rate.
  const double level = a.derived.trimLevel.load(std::memory_order_relaxed);
  s.trimTarget = held.hq == 1 ? level * 2.0 : level;
}

}  // namespace kv
