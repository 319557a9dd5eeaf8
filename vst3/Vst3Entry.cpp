// The VST3 module's entry: the factory of its one class, the equaliser,
// and the module calls each system's hosts make on loading and unloading.
#include <travesty/factory.h>

#include <cstring>

#include "vst3/Vst3Plugin.h"

namespace kv {
namespace {

// strncpy adds no terminator when the text fills the space, so the last byte is set by hand;
// longer text is cut.
void Copy(char* out, size_t size, const char* text) {
  std::strncpy(out, text, size - 1);
  out[size - 1] = 0;
}
// Here size counts 16-bit characters, not bytes. Going through unsigned char keeps a byte above
// 0x7F from turning negative; each byte becomes one character.
void Copy16(int16_t* out, size_t size, const char* text) {
  size_t n = 0;
  for (; text[n] != 0 && n < size - 1; ++n) out[n] = static_cast<int16_t>(static_cast<unsigned char>(text[n]));
  out[n] = 0;
}

constexpr char kName[] = "Karvelo Equalizer", kVendor[] = "Karvelo", kVersion[] = "1.0.0", kSdkVersion[] = "VST 3.7",
               kCategory[] = "Audio Module Class", kSubCategories[] = "Fx|EQ";
// The host may create as many instances as it likes.
constexpr int32_t kManyInstances = 0x7FFFFFFF;
constexpr int32_t kUnicode = 0x10;

// One pointer serves all four interfaces because each later factory version extends the table of
// the one before. No reference is counted, as the object is never freed.
v3_result V3_API QueryInterface(void* self, const v3_tuid iid, void** object) {
  if (v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_plugin_factory_iid) ||
      v3_tuid_match(iid, v3_plugin_factory_2_iid) || v3_tuid_match(iid, v3_plugin_factory_3_iid)) {
    *object = self;
    return V3_OK;
  }
  *object = nullptr;
  return V3_NO_INTERFACE;
}
// The factory is one static object.
uint32_t V3_API Ref(void*) { return 1; }
// The constant count tells callers the factory is still alive whatever they release.
uint32_t V3_API Unref(void*) { return 1; }

// What the three forms of a class's description say alike.
template <class Info>
void ClassBasics(Info& info) {
  // Clearing the struct first leaves the fields that a caller does not fill at zero.
  info = {};
  std::memcpy(info.class_id, Vst3Plugin::kClassId, sizeof(v3_tuid));
  info.cardinality = kManyInstances;
  Copy(info.category, sizeof info.category, kCategory);
}

v3_result V3_API FactoryInfo(void*, v3_factory_info* info) {
  *info = {};
  Copy(info->vendor, sizeof info->vendor, kVendor);
  // Tells the host that the UTF-16 class description is available.
  info->flags = kUnicode;
  return V3_OK;
}
int32_t V3_API ClassCount(void*) { return 1; }
// ClassCount is 1, so 0 is the one valid index here and in the two longer forms below.
v3_result V3_API ClassInfo(void*, int32_t index, v3_class_info* info) {
  if (index != 0) return V3_INVALID_ARG;
  ClassBasics(*info);
  Copy(info->name, sizeof info->name, kName);
  return V3_OK;
}
// The output is nulled before the class id is tested, so a refused call leaves no stale pointer.
// Vst3Plugin::Create then decides whether the interface exists, and the reference it returns
// belongs to the caller.
v3_result V3_API CreateInstance(void*, const v3_tuid classId, const v3_tuid iid, void** object) {
  if (object == nullptr) return V3_INVALID_ARG;
  *object = nullptr;
  if (!v3_tuid_match(classId, Vst3Plugin::kClassId)) return V3_NO_INTERFACE;
  return Vst3Plugin::Create(iid, object);
}
v3_result V3_API ClassInfo2(void*, int32_t index, v3_class_info_2* info) {
  if (index != 0) return V3_INVALID_ARG;
  ClassBasics(*info);
  Copy(info->name, sizeof info->name, kName);
  Copy(info->sub_categories, sizeof info->sub_categories, kSubCategories);
  Copy(info->vendor, sizeof info->vendor, kVendor);
  Copy(info->version, sizeof info->version, kVersion);
  Copy(info->sdk_version, sizeof info->sdk_version, kSdkVersion);
  return V3_OK;
}
v3_result V3_API ClassInfoUtf16(void*, int32_t index, v3_class_info_3* info) {
  if (index != 0) return V3_INVALID_ARG;
  ClassBasics(*info);
  // The 64 is the field's length in characters; sizeof would give bytes, twice as many.
  Copy16(info->name, 64, kName);
  Copy(info->sub_categories, sizeof info->sub_categories, kSubCategories);
  Copy16(info->vendor, 64, kVendor);
  Copy16(info->version, 64, kVersion);
  Copy16(info->sdk_version, 64, kSdkVersion);
  return V3_OK;
}
v3_result V3_API SetHostContext(void*, v3_funknown**) { return V3_OK; }

// Functions are matched to the interface by position, so their order here must stay that of the
// travesty structs.
const v3_plugin_factory_cpp kTable = {{QueryInterface, Ref, Unref},
                                      {FactoryInfo, ClassCount, ClassInfo, CreateInstance},
                                      {ClassInfo2},
                                      {ClassInfoUtf16, SetHostContext}};
// A host's interface pointer points to an object whose first member is the table pointer, so table
// must stay first.
struct Factory {
  const v3_plugin_factory_cpp* table;
};
Factory kFactory{&kTable};

}  // namespace
}  // namespace kv

#ifdef _WIN32
#define KV_VST3_EXPORT extern "C" __declspec(dllexport)
#else
#define KV_VST3_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Hosts look this function up by its exact name, which extern "C" keeps unmangled.
KV_VST3_EXPORT void* GetPluginFactory() { return &kv::kFactory; }

// Nothing to set up or tear down: every table is static.
#ifdef _WIN32
KV_VST3_EXPORT bool InitDll() { return true; }
KV_VST3_EXPORT bool ExitDll() { return true; }
#else
KV_VST3_EXPORT bool ModuleEntry(void*) { return true; }
KV_VST3_EXPORT bool ModuleExit() { return true; }
#endif
