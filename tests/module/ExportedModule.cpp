/*
 * Drives the plug-in's four exported functions as a host would, in the test's own process. Init
 * hands the module the address of record_, and that one record then carries arguments in and
 * results out: a method fills the fields a command reads, makes the call, then reads the answer
 * from the same record. Settings chunks travel through chunk_, whose address the record holds.
 * Init comes before the other calls into the module, and may follow a Shutdown.
 */
#include "tests/module/ExportedModule.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/soft/SoftMessages.h"
#include "platform/soft/SoftPlatform.h"

#if defined(__i386__)
#define KV_STDCALL __attribute__((stdcall))
#else
#define KV_STDCALL
#endif

extern "C" {
KV_STDCALL char* FxInit(kv::FxPlugInInfo* info);
KV_STDCALL int32_t FxMainHandler(int32_t command);
KV_STDCALL void FxProcessBuffer(int32_t slot, int32_t* buffer);
KV_STDCALL void FxChangePosition();
}

namespace kv::test {
namespace {

constexpr uint32_t kSaw = platform::SoftMessageNumber("SawFxExecuteFunction");
// HostWindow is a plain function with no context argument, so it finds the counter through this
// pointer. One ExportedModule should exist at a time.
ExportedModule* current = nullptr;

std::intptr_t HostWindow(std::uintptr_t, uint32_t message, std::uintptr_t, std::intptr_t) {
  if (message == kSaw && current != nullptr) current->codesReceived.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

template <class T>
uint32_t Low32(T* p) {
  const auto address = reinterpret_cast<std::uintptr_t>(p);
  if (address > 0xFFFFFFFFu) throw std::runtime_error("an address the record's 32-bit field cannot hold");
  return static_cast<uint32_t>(address);
}

}  // namespace

ExportedModule::ExportedModule() {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#if UINTPTR_MAX > 0xFFFFFFFFu
  // Keeps the mapping in the low 2 GB, so that Low32(chunk_) in Init does not throw.
  flags |= MAP_32BIT;
#endif
  void* buffer = mmap(nullptr, kChunkBufferBytes, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (buffer == MAP_FAILED) throw std::runtime_error("no chunk buffer");
  chunk_ = static_cast<uint8_t*>(buffer);
  current = this;
  SetHostWindow(true);
}

ExportedModule::~ExportedModule() {
  // Must precede munmap, while the module can still reach the buffer and the record.
  if (initialised_) Shutdown();
  current = nullptr;
  munmap(chunk_, kChunkBufferBytes);
}

void ExportedModule::SetHostWindow(bool present) { record_.hostWindow = present ? Low32(&HostWindow) : 0; }

void ExportedModule::CreateHostFont() {
  auto& desktop = static_cast<platform::SoftPlatform&>(platform::ModulePlatform());
  // The default editor place follows from this size: 642 wide, it opens at (1024 - 642) / 2 = 191.
  desktop.SetScreenSize({1024, 768});
  hostFont_ = static_cast<uint32_t>(desktop.CreateHostFont());
}

void ExportedModule::Init(uint32_t sampleRate) {
  if (hostFont_ == 0) CreateHostFont();
  record_.hostFont = hostFont_;
  record_.firstReturnChannel = 24;
  record_.firstOutputChannel = 32;
  record_.sampleRate = sampleRate;
  record_.chunkBuffer = Low32(chunk_);
  record_.instanceId = 1;
  FxInit(&record_);
  initialised_ = true;
}

void ExportedModule::Shutdown() {
  FxMainHandler(commandShutdown);
  initialised_ = false;
}

int32_t ExportedModule::Command(int32_t command, int32_t cmdSlot, int32_t cmdChannel) {
  record_.cmdSlot = cmdSlot;
  record_.cmdChannel = cmdChannel;
  return FxMainHandler(command);
}

int32_t ExportedModule::Create(int32_t channel) {
  Command(commandCreate, 4, channel);
  return record_.newSlot;
}

void ExportedModule::Set(int32_t slot, int32_t channel, int p, int32_t value, bool apply) {
  record_.cmdIndex = p;
  record_.cmdValue = value;
  Command(apply ? commandSetAndApplyWord : commandSetWord, slot, channel);
}

uint32_t ExportedModule::Process(int32_t slot, int32_t* frames, uint32_t frameCount, uint32_t position) {
  record_.channelCount = 2;
  record_.bytesPerSample = 4;
  // Two channels of four bytes make 8 bytes a frame. The module overwrites this with what it
  // delivered: 480 frames go in as 3840, and with 67 dropped 3304 comes back.
  record_.bufferBytes = frameCount * 8;
  record_.bufferPosition = position;
  FxProcessBuffer(slot, frames);
  return record_.bufferBytes;
}

void ExportedModule::ChangePosition(uint32_t position) {
  record_.playPosition = position;
  FxChangePosition();
}

std::span<const uint8_t> ExportedModule::WriteChunk(int32_t slot) {
  // The written length comes back in cmdChannel, so zero beforehand yields an empty span if the
  // handler sets nothing.
  record_.cmdChannel = 0;
  record_.cmdSlot = slot;
  FxMainHandler(commandWriteSettings);
  const auto length = static_cast<size_t>(std::clamp<int32_t>(record_.cmdChannel, 0, kChunkBufferBytes));
  return {chunk_, length};
}

int32_t ExportedModule::RestoreChunk(std::span<const uint8_t> chunk, int32_t slot) {
  // memmove, because the chunk may be a span from WriteChunk that already lies in this buffer.
  std::memmove(chunk_, chunk.data(), chunk.size());
  std::memset(chunk_ + chunk.size(), 0, kChunkBufferBytes - chunk.size());
  // A preset other than the 0 the tests expect on success, so an untouched cmdIndex shows.
  record_.cmdIndex = -7;
  record_.cmdSlot = slot;
  FxMainHandler(commandRestoreSettings);
  return record_.cmdIndex;
}

}  // namespace kv::test
