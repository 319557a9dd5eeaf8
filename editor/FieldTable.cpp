/*
 * Tells which parameters have value fields, how high the editor lets each go, and which band's
 * response a change affects.
 */
#include "editor/FieldTable.h"

#include <algorithm>

#include "params/ParamBlock.h"
#include "params/ParamTable.h"

namespace kv {

bool IsValueField(int p) { return std::find(std::begin(kFieldParams), std::end(kFieldParams), p) != std::end(kFieldParams); }

int32_t FieldMaximum(int p, int32_t hq) {
  // Slope values count from 0, so 1 allows two slopes and 3 allows four.
  if (p == b1Slope || p == b7Slope) return hq == 1 ? 3 : 1;
  return Info(p).maximum;
}

int FieldBand(int p) { return p == monitor ? -1 : BandOfParam(p); }

}  // namespace kv
