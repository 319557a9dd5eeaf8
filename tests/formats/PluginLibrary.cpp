/*
 * Loads a library through LoadLibraryA on Windows and dlopen elsewhere, and holds it until the
 * destructor frees it. A failed load prints the reason and leaves the handle null; Symbol then
 * returns null. Pointers from Symbol must not be used after the object is gone.
 */
#include "tests/formats/PluginLibrary.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kv::test {

#ifdef _WIN32
PluginLibrary::PluginLibrary(const std::string& path) : handle_(LoadLibraryA(path.c_str())) {
  if (handle_ == nullptr) std::printf("cannot load %s: error %lu\n", path.c_str(), GetLastError());
}
PluginLibrary::~PluginLibrary() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}
void* PluginLibrary::Symbol(const char* name) const {
  return handle_ != nullptr ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name)) : nullptr;
}
#else
// RTLD_NOW makes an unresolved function fail here rather than at its first call; RTLD_LOCAL keeps
// the library's symbols from serving libraries loaded later.
PluginLibrary::PluginLibrary(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) std::printf("cannot load %s: %s\n", path.c_str(), dlerror());
}
PluginLibrary::~PluginLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}
void* PluginLibrary::Symbol(const char* name) const { return handle_ != nullptr ? dlsym(handle_, name) : nullptr; }
#endif

}  // namespace kv::test
