/*
 * Keeps one handle in a file-local variable; it reads 0 until set.
 */
#include "host/ModuleInstance.h"

namespace kv {
namespace {
std::uintptr_t instanceHandle = 0;
}

void SetModuleInstance(std::uintptr_t instance) { instanceHandle = instance; }
std::uintptr_t ModuleInstance() { return instanceHandle; }

}  // namespace kv
