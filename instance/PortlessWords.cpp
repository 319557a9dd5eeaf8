/*
 * Checks an editor's words against the parameter table's ranges, ends included; one word outside
 * refuses the whole set.
 */
#include "instance/PortlessWords.h"

#include "params/ParamTable.h"

namespace kv {
namespace {

bool Fits(int p, int32_t v) { return v >= Info(p).minimum && v <= Info(p).maximum; }

}  // namespace

bool InRange(const PortlessWords& w) {
  if (!Fits(abSelect, w.abSelect) || !Fits(graphRange, w.graphRange)) return false;
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p)
    if (!Fits(p, w.heldMemory[p])) return false;
  return true;
}

}  // namespace kv
