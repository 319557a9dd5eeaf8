// The module as the host meets it: the shared library linked in, driven
// only through its four exported entry points, with a record, a chunk buffer
// and a host window of this process. The module keeps one instance per
// process, so a test starts it once (Init) and shuts it down at its end.
//
// In a 64-bit build (ThreadSanitizer has no 32-bit runtime) the record's
// 32-bit fields still carry the chunk buffer's and the host window's
// addresses: the buffer is mapped below 4 GB and the test program is linked
// at a fixed low address.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "host/FxPlugInInfo.h"

namespace kv::test {

class ExportedModule {
 public:
  ExportedModule();
  ~ExportedModule();

  // Creates the host's font, then FxInit; faults injected in between hit
  // only what the module creates.
  void CreateHostFont();
  void Init(uint32_t sampleRate);
  void Shutdown();

  int32_t Command(int32_t command, int32_t cmdSlot = 0, int32_t cmdChannel = 0);
  // commandCreate on host channel `channel`; its newSlot.
  int32_t Create(int32_t channel);
  // commandSetWord or commandSetAndApplyWord (apply) with word p = value.
  void Set(int32_t slot, int32_t channel, int p, int32_t value, bool apply = true);
  // Processes `frames` stereo frames in place; the byte count delivered.
  uint32_t Process(int32_t slot, int32_t* frames, uint32_t frameCount, uint32_t position);
  void ChangePosition(uint32_t position);

  // commandWriteSettings into the buffer; the chunk written (empty when none).
  std::span<const uint8_t> WriteChunk(int32_t slot);
  // Copies `chunk` into the buffer (zeros after it); commandRestoreSettings' cmdIndex.
  int32_t RestoreChunk(std::span<const uint8_t> chunk, int32_t slot);

  FxPlugInInfo& Record() { return record_; }
  std::span<uint8_t> ChunkBuffer() { return {chunk_, kChunkBufferBytes}; }
  // Codes the host window received.
  std::atomic<int> codesReceived{0};
  // When false, the record names no host window at all.
  void SetHostWindow(bool present);

 private:
  FxPlugInInfo record_{};
  uint8_t* chunk_ = nullptr;
  uint32_t hostFont_ = 0;
  bool initialised_ = false;
};

}  // namespace kv::test
