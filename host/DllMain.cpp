// The DLL's entry point keeps the instance handle: resources, window classes
// and the module's folder are found through it.
#include <windows.h>

#include "host/ModuleInstance.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) kv::SetModuleInstance(reinterpret_cast<std::uintptr_t>(instance));
  return TRUE;
}
