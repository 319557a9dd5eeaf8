// The module instance handle kept by the library's entry point.
#pragma once

#include <cstdint>

namespace kv {

void SetModuleInstance(std::uintptr_t instance);
std::uintptr_t ModuleInstance();

}  // namespace kv
