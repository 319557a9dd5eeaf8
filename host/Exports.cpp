// The four exported entry points. They forward to the one module instance;
// no exception may cross them, and nothing in the module throws.
#include "host/Module.h"

#if defined(_WIN32)
#define KV_EXPORT extern "C" __attribute__((stdcall))
#elif defined(__i386__)
#define KV_EXPORT extern "C" __attribute__((visibility("default"), stdcall))
#else  // 64 bits (the ThreadSanitizer build) know one calling convention
#define KV_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {
kv::Module& TheModule() {
  static kv::Module module(kv::platform::ModulePlatform());
  return module;
}
}  // namespace

KV_EXPORT char* FxInit(kv::FxPlugInInfo* info) noexcept { return TheModule().FxInit(info); }

KV_EXPORT int32_t FxMainHandler(int32_t command) noexcept { return TheModule().FxMainHandler(command); }

KV_EXPORT void FxProcessBuffer(int32_t slot, int32_t* buffer) noexcept {
  TheModule().FxProcessBuffer(slot, buffer);
}

KV_EXPORT void FxChangePosition() noexcept { TheModule().FxChangePosition(); }
