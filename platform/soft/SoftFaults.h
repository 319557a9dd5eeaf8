// Creations that fail: how the soft window system's creators survive running
// out of memory or threads (MadeOrNull), and fault injection, which makes
// chosen creations fail, as a real system's may when it runs out of
// resources or a library is damaged, so tests can show the module carries on
// without what it could not get.
//
// One switch for the whole process (the module and its host share the
// desktop library); each creation point asks it with one call.
#pragma once

#include <exception>
#include <new>

namespace kv::platform {

// ThreadCreation: the system has no thread to give; MemoryExhaustion: a
// creation (of any kind, counted in call order) runs out of memory.
enum class SoftFault {
  BitmapLoad, PenCreation, FontCreation, CursorLoad, WindowCreation, BlockAllocation, ThreadCreation,
  MemoryExhaustion
};

constexpr int kEveryCall = -1;

// From now on the `nth` call (0 the next) of this kind fails, or every call.
void InjectSoftFault(SoftFault fault, int nth = kEveryCall);
void ClearSoftFaults();

// At a creation point: true when this call is to fail.
bool SoftFaultStrikes(SoftFault fault);

// A creation that runs out of memory or threads gives a null handle, as the
// real window system's does, and its caller goes on without the object: no
// exception may reach the module, whose exports let none through.
template <class Make>
auto MadeOrNull(Make make) noexcept -> decltype(make()) {
  try {
    if (SoftFaultStrikes(SoftFault::MemoryExhaustion)) throw std::bad_alloc();
    return make();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace kv::platform
