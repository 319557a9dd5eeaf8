// The module as kvhost hosts it: loaded with dlopen and driven only through
// its four exports, exactly as the real host drives the DLL. kvhost owns the
// record, the 20004-byte chunk buffer and a host window that receives the
// module's "SawFxExecuteFunction" messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/FxPlugInInfo.h"

namespace kvhost {

class HostedModule {
 public:
  // Loads the library; on failure `error` names the file and the cause.
  bool Load(const std::string& path, std::string& error);
  ~HostedModule();

  // FxInit with a fresh record; returns the name the module gave.
  std::string Init(uint32_t sampleRate);
  int32_t Command(kv::HostCommand command);
  // Creates an assignment on host channel `channel`; returns its slot or -1.
  int32_t Create(int32_t channel);
  void Start(int32_t slot);
  void Stop(int32_t slot);
  void Remove(int32_t slot);
  void Shutdown();
  // Processes one buffer in place; returns the byte count delivered.
  uint32_t Process(int32_t slot, int32_t* frames, uint32_t byteCount, uint32_t position);
  void ChangePosition(uint32_t position);

  kv::FxPlugInInfo& Record() { return record_; }
  std::vector<uint8_t>& ChunkBuffer() { return chunk_; }
  // Logs every message the module sends its host window to stderr.
  void SetVerbose(bool on);
  const std::string& Path() const { return path_; }

 private:
  void* library_ = nullptr;
  std::string path_;
  char* (__attribute__((stdcall)) * init_)(kv::FxPlugInInfo*) = nullptr;
  int32_t(__attribute__((stdcall)) * handler_)(int32_t) = nullptr;
  void(__attribute__((stdcall)) * process_)(int32_t, int32_t*) = nullptr;
  void(__attribute__((stdcall)) * position_)() = nullptr;
  kv::FxPlugInInfo record_{};
  std::vector<uint8_t> chunk_ = std::vector<uint8_t>(kv::kChunkBufferBytes);
};

// $KV_MODULE, or the module library where the build puts it beside kvhost.
std::string DefaultModulePath(const char* argv0);

}  // namespace kvhost
