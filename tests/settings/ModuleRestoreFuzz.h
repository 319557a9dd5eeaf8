// The fuzzer's part that runs the module's own commandRestoreSettings.
#pragma once

#include <cstdint>
#include <span>

namespace kv::fuzz {

void FuzzModuleRestore(std::span<const uint8_t> bytes);

}  // namespace kv::fuzz
