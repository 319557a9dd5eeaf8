/*
 * Converts between an assignment's parameter blocks and a settings record. Restoring fills the
 * stored block and the memories, and copies the result to the live block last. In the other
 * direction, one function describes the stored block after refreshing the active memory from it,
 * and another describes the live block and changes nothing.
 */
#include "instance/AssignmentSettings.h"

namespace kv {

namespace {

ParamBlock& ActiveMemory(Assignment& a) { return a.stored.Get(abSelect) != 0 ? a.memoryB : a.memoryA; }

}  // namespace

void RestoreParameters(Assignment& a, const AssignmentRecord& r) {
  a.stored.Set(bypass, r.bypass);
  for (int i = 0; i < r.positions; ++i) a.stored.Set(kChunkOrder[i], r.memoryA[kChunkOrder[i]]);
  a.stored.Set(hq, r.hq);
  // Memory A is taken while the stored block still holds A's words; a selected B overwrites them
  // below.
  a.memoryA.CopyMemoryWordsFrom(a.stored);
  if (r.hasMemoryB) {
    for (int i = 0; i < r.positions; ++i) a.memoryB.Set(kChunkOrder[i], r.memoryB[kChunkOrder[i]]);
    a.stored.Set(abSelect, r.abSelect);
    if (r.abSelect == 1) a.stored.CopyMemoryWordsFrom(a.memoryB);
  }
  a.live.CopyFrom(a.stored);
}

AssignmentRecord StoredRecord(Assignment& a, int slot) {
  ActiveMemory(a).CopyMemoryWordsFrom(a.stored);
  AssignmentRecord r;
  r.slot = slot;
  r.hostChannel = a.hostChannel;
  r.hostTag = a.hostTag;
  r.bypass = a.stored.Get(bypass);
  r.hq = a.stored.Get(hq);
  r.abSelect = a.stored.Get(abSelect);
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) {
    r.memoryA[p] = a.memoryA.Get(p);
    r.memoryB[p] = a.memoryB.Get(p);
  }
  return r;
}

AssignmentRecord ShownRecord(const Assignment& a) {
  AssignmentRecord r;
  r.hostChannel = a.hostChannel;
  r.hostTag = a.hostTag;
  r.bypass = a.live.Get(bypass);
  r.hq = a.live.Get(hq);
  r.abSelect = a.live.Get(abSelect) != 0 ? 1 : 0;
  // With B active, the live words go to B and the memory copied as it is is A.
  const ParamBlock& other = r.abSelect != 0 ? a.memoryA : a.memoryB;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) {
    r.ActiveMemory()[p] = a.live.Get(p);
    (r.abSelect != 0 ? r.memoryA : r.memoryB)[p] = other.Get(p);
  }
  return r;
}

}  // namespace kv
