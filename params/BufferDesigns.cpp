#include "params/BufferDesigns.h"

#include <algorithm>

namespace kv {

namespace {

void TakeSections(AssignmentParams a, BufferSettings& s) {
  HeldDesigns& held = a.process.designs;
  a.coefficients.Snapshot(held);
  std::copy(std::begin(held.sections), std::end(held.sections), s.sections);
  PairSections(s);
  s.hq = held.hq;
  s.b1Slope = held.b1Slope;
  s.b7Slope = held.b7Slope;
}

void TakeTrimTarget(AssignmentParams a, BufferSettings& s) {
  // Doubling is exact: the same bits as the trim target of that rate.
  const double level = a.derived.trimLevel.load(std::memory_order_relaxed);
  s.trimTarget = s.hq == 1 ? level * 2.0 : level;
}

}  // namespace

void TakeBufferDesigns(AssignmentParams a, BufferSettings& s) {
  TakeSections(a, s);
  TakeTrimTarget(a, s);
}

void TakeBufferDesigns(AssignmentParams a, KeptSettings& kept) {
  // Counted before the snapshot: a store it misses moves the count past this.
  const uint32_t publications = a.coefficients.Publications();
  if (!kept.sectionsTaken || publications != kept.publicationsTaken) {
    TakeSections(a, kept.settings);
    kept.publicationsTaken = publications;
    kept.sectionsTaken = true;
  }
  TakeTrimTarget(a, kept.settings);
}

}  // namespace kv
