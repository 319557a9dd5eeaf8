// The same instance at another sample rate, for the formats whose hosts
// name the rate only when processing starts: a new instance with the
// settings of the state and the dither switch, which no state holds. Made
// on the main thread while the old one does not process.
#pragma once

#include <cstdint>
#include <memory>

#include "instance/Instance.h"

namespace kv {

// Null when memory ran out.
std::unique_ptr<Instance> InstanceAtRate(const Instance& from, uint32_t sampleRate);

}  // namespace kv
