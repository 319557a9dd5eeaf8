/*
 * Loads the module as a shared library and plays the host's part towards it. Load must succeed
 * before Init, and Init must run before the other calls, because it hands the module the address
 * of the one record they all share. After that a call fills in record fields, enters the module
 * through an entry point that takes few or no arguments, and reads answers back from the same
 * record. The object must therefore stay at its address while the module is in use.
 */
#include "tools/kvhost/HostedModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/soft/SoftMessages.h"
#include "platform/soft/SoftPlatform.h"

namespace kvhost {
namespace {

// The host window: on the soft desktop its handle is this procedure.
bool verbose = false;
constexpr uint32_t kSawMessage = kv::platform::SoftMessageNumber("SawFxExecuteFunction");

std::intptr_t HostWindowProc(std::uintptr_t, uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message != kSawMessage) return 0;
  if (verbose) std::fprintf(stderr, "kvhost: SawFxExecuteFunction code %u value %ld\n",
                            static_cast<unsigned>(wParam), static_cast<long>(lParam));
  return 0;
}

// Fn is deduced from the member pointer passed in, so the symbol takes on that member's signature
// and calling convention.
template <typename Fn>
bool Resolve(void* library, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  return fn != nullptr;
}

}  // namespace

bool HostedModule::Load(const std::string& path, std::string& error) {
  path_ = path;
  // RTLD_NOW makes an unresolved function fail here, with a message, instead of at its first call;
  // RTLD_LOCAL keeps the module's symbols from serving libraries loaded later.
  library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library_ == nullptr) {
    error = path + ": cannot load the module: " + dlerror();
    return false;
  }
  // On a missing entry point the library stays open and the destructor closes it.
  if (!Resolve(library_, "FxInit", init_) || !Resolve(library_, "FxMainHandler", handler_) ||
      !Resolve(library_, "FxProcessBuffer", process_) ||
      !Resolve(library_, "FxChangePosition", position_)) {
    error = path + ": not a Karvelo Equalizer module (an entry point is missing)";
    return false;
  }
  // The module's own file, as Wine names a Unix path: its data folder
  // (manual, presets) lies beside it.
  if (char* full = realpath(path.c_str(), nullptr)) {
    // "/opt/kv/eq.so" becomes "Z:\opt\kv\eq.so". If realpath finds no such file, for instance
    // because dlopen found a bare name on its search path, no name is set.
    std::string name = std::string("Z:") + full;
    std::free(full);
    std::replace(name.begin(), name.end(), '/', '\\');
    static_cast<kv::platform::SoftPlatform&>(kv::platform::ModulePlatform()).SetModuleFileName(name.c_str());
  }
  return true;
}

HostedModule::~HostedModule() {
  if (library_ != nullptr) dlclose(library_);
}

std::string HostedModule::Init(uint32_t sampleRate) {
  // Starts from a cleared record, so nothing from an earlier Init lingers.
  record_ = kv::FxPlugInInfo{};
  record_.hostWindow = static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(&HostWindowProc));
  // The font a host hands its plug-ins, from the desktop the module draws on.
  record_.hostFont = static_cast<uint32_t>(
      static_cast<kv::platform::SoftPlatform&>(kv::platform::ModulePlatform()).CreateHostFont());
  record_.firstReturnChannel = 24;
  record_.firstOutputChannel = 32;
  record_.sampleRate = sampleRate;
  // The module keeps writing to this address: resizing chunk_ after Init could move the data away
  // from it.
  record_.chunkBuffer = static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(chunk_.data()));
  record_.instanceId = 1;
  return init_(&record_);
}

int32_t HostedModule::Command(kv::HostCommand command) { return handler_(command); }

int32_t HostedModule::Create(int32_t channel) {
  record_.cmdSlot = 4;
  record_.cmdChannel = channel;
  handler_(kv::commandCreate);
  // The handler's own return value is ignored; the new slot comes back in the record.
  return record_.newSlot;
}

void HostedModule::Start(int32_t slot) {
  record_.cmdSlot = slot;
  record_.runState = 1;
  handler_(kv::commandStart);
}

void HostedModule::Stop(int32_t slot) {
  record_.cmdSlot = slot;
  handler_(kv::commandStop);
}

void HostedModule::Remove(int32_t slot) {
  record_.cmdSlot = slot;
  handler_(kv::commandRemove);
}

void HostedModule::Shutdown() { handler_(kv::commandShutdown); }

// The format is fixed at two channels of 4-byte samples, 8 bytes a frame, so 512 frames are a
// byteCount of 4096. bufferBytes goes in as the size offered and is read again after the call,
// since the module may change it.
uint32_t HostedModule::Process(int32_t slot, int32_t* frames, uint32_t byteCount, uint32_t position) {
  record_.channelCount = 2;
  record_.bytesPerSample = 4;
  record_.bufferBytes = byteCount;
  record_.bufferPosition = position;
  process_(slot, frames);
  return record_.bufferBytes;
}

void HostedModule::ChangePosition(uint32_t position) {
  record_.playPosition = position;
  position_();
}

// One flag for the whole process, not for each module: HostWindowProc is a plain function with no
// object to ask.
void HostedModule::SetVerbose(bool on) { verbose = on; }

std::string DefaultModulePath(const char* argv0) {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("KV_MODULE"); env != nullptr && *env != 0) return env;
  char self[4096] = {};
  // readlink adds no terminator, so the length it returns bounds the string; argv0 serves only
  // when the link cannot be read.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string exe = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv0);
  // "/b/tools/kvhost/kvhost" gives the folder "/b/tools/kvhost", and the two steps up lead to
  // "/b/host". A name without a slash counts from the working folder.
  std::string dir = exe.find('/') == std::string::npos ? "." : exe.substr(0, exe.rfind('/'));
  return dir + "/../../host/libkarvelo_equalizer.so";
}

}  // namespace kvhost
