/*
 * Turns a channel number into its group's label.
 */
#include "editor/ChannelLabel.h"

#include <cstdio>

namespace kv {

ChannelLabelText ChannelLabel(int32_t hostChannel, uint32_t firstReturn, uint32_t firstOutput) {
  ChannelLabelText label{};
  const uint32_t n = static_cast<uint32_t>(hostChannel);
  // Tested first, since -1 as unsigned would land among the outputs. With returns from 8 and
  // outputs from 16, channel 9 gives "Rtn 02".
  if (hostChannel == -1)
    std::snprintf(label.text, sizeof label.text, "- - -");
  else if (n < firstReturn)
    std::snprintf(label.text, sizeof label.text, "In %02u", n + 1);
  else if (n < firstOutput)
    std::snprintf(label.text, sizeof label.text, "Rtn %02u", n - firstReturn + 1);
  else
    std::snprintf(label.text, sizeof label.text, "Out %02u", n - firstOutput + 1);
  return label;
}

}  // namespace kv
