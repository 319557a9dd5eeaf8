// The twenty value fields: the band words and the monitor, each edited in
// the field of the same parameter number, in the order presses test them.
#pragma once

#include <cstdint>

namespace kv {

constexpr int kFieldParams[20] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 33};

bool IsValueField(int p);
// The largest value the editor offers: 24 and 48 dB slopes only while HQ is
// on; otherwise the word's own maximum.
int32_t FieldMaximum(int p, int32_t hq);
// The band whose response the field changes, or -1 (all) for the monitor.
int FieldBand(int p);

}  // namespace kv
