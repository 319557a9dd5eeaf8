// How the editor names an assignment's host channel: inputs first, then
// returns from firstReturnChannel, then outputs from firstOutputChannel.
#pragma once

#include <cstdint>

namespace kv {

struct ChannelLabelText {
  char text[16];
};

// "- - -" for no channel (-1), else "In %02u", "Rtn %02u" or "Out %02u",
// numbered from 1 within its group; channels compare as unsigned numbers.
ChannelLabelText ChannelLabel(int32_t hostChannel, uint32_t firstReturnChannel, uint32_t firstOutputChannel);

}  // namespace kv
