// The CLAP entry: one plug-in, the equaliser, made by the plug-in factory.
#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include <cstring>
#include <new>

#include "clap/ClapPlugin.h"

namespace kv {
namespace {

bool EntryInit(const char*) { return true; }
void EntryDeinit() {}

uint32_t PluginCount(const clap_plugin_factory_t*) { return 1; }
const clap_plugin_descriptor_t* Descriptor(const clap_plugin_factory_t*, uint32_t index) {
  return index == 0 ? &ClapPlugin::kDescriptor : nullptr;
}
const clap_plugin_t* Create(const clap_plugin_factory_t*, const clap_host_t* host, const char* id) {
  // The host may ask for an id this factory does not make; null tells it so.
  if (host == nullptr || id == nullptr || std::strcmp(id, ClapPlugin::kDescriptor.id) != 0) return nullptr;
  if (!clap_version_is_compatible(host->clap_version)) return nullptr;
  // The nothrow form turns a failed allocation into a null result, as an exception must not cross
  // the C interface. The host holds the object from here until it calls destroy.
  ClapPlugin* plugin = new (std::nothrow) ClapPlugin(host);
  return plugin != nullptr ? plugin->Clap() : nullptr;
}

const clap_plugin_factory_t kFactory = {PluginCount, Descriptor, Create};

const void* Factory(const char* id) { return std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &kFactory : nullptr; }

}  // namespace
}  // namespace kv

// Hosts look this symbol up by name, so it needs C linkage, and extern also keeps the const object
// from being local to the file.
extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry = {CLAP_VERSION_INIT, kv::EntryInit, kv::EntryDeinit,
                                                               kv::Factory};
