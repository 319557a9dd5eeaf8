// Fault injection: makes chosen creations of the soft window system fail, as
// a real one may when it runs out of resources or a library is damaged, so
// tests can show the module carries on without what it could not get.
//
// One switch for the whole process (the module and its host share the
// desktop library); each creation point asks it with one call.
#pragma once

namespace kv::platform {

enum class SoftFault { BitmapLoad, PenCreation, FontCreation, CursorLoad, WindowCreation, BlockAllocation };

constexpr int kEveryCall = -1;

// From now on the `nth` call (0 the next) of this kind fails, or every call.
void InjectSoftFault(SoftFault fault, int nth = kEveryCall);
void ClearSoftFaults();

// At a creation point: true when this call is to fail.
bool SoftFaultStrikes(SoftFault fault);

}  // namespace kv::platform
