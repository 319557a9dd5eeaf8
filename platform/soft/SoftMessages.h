// How the software window system names messages and reaches foreign windows.
//
// A program that hosts the module on the soft desktop (kvhost, the tests)
// owns no soft window: its "window" handle is the address of its window
// procedure, and the soft backend calls that procedure for every message sent
// to a handle it did not create. Message numbers come from the name alone, so
// the host can compute the number of "SawFxExecuteFunction" itself.
#pragma once

#include <cstdint>

namespace kv::platform {

using ForeignWindowProc = std::intptr_t (*)(std::uintptr_t window, uint32_t message,
                                            std::uintptr_t wParam, std::intptr_t lParam);

// Registered message numbers lie in 0xC000..0xFFFF, as on Windows.
constexpr uint32_t SoftMessageNumber(const char* name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (; *name != 0; ++name) h = (h ^ static_cast<unsigned char>(*name)) * 16777619u;
  return 0xC000u | (h & 0x3FFFu);
}

}  // namespace kv::platform
