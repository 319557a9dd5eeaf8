#include "lv2/PortMapping.h"

#include <cmath>

#include "instance/PlainValues.h"
#include "params/ParamTable.h"

namespace kv {

double PortValueOfWord(int p, int32_t v) {
  if (p == bypass) return ClampToRange(p, v) == 0 ? 1.0 : 0.0;
  return PlainValueOfWord(p, v);
}

std::optional<int32_t> WordOfPortValue(int p, float x) {
  if (!std::isfinite(x)) return std::nullopt;
  // Switches follow LV2's rule for toggles: above zero is on.
  if (p == bypass) return x > 0.0f ? 0 : 1;
  return WordOfPlainValue(p, x);
}

}  // namespace kv
