// The DLL's entry point keeps the instance handle: resources, window classes
// and the module's folder are found through it.
#include "platform/win32/Win32Platform.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) kv::platform::KeepModuleInstance(instance);
  return TRUE;
}
