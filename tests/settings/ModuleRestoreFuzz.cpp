// The module's own commandRestoreSettings under the fuzzer: the bytes as the host's
// buffer for all assignments and for one. A refused chunk changes nothing;
// an accepted one is restored as the reader reads it, opens the editor only
// where it is plausible, and writes back to the bytes it reads again.
#include "tests/settings/ModuleRestoreFuzz.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/Module.h"
#include "platform/soft/SoftPlatform.h"
#include "settings/ChunkReader.h"

namespace kv::fuzz {
namespace {

// Stops on a trap rather than by assert, so the checks hold in builds with NDEBUG too and a broken
// one ends the run at once. The functions below state what they expect through it: RestoreAll and
// RestoreSingle for the two forms of a chunk, CheckEditorWindow for the window.
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The host: a desktop, the record, the buffer and two assignments.
struct Host {
  platform::SoftPlatform desktop;
  FxPlugInInfo record{};
  std::vector<uint8_t> buffer = std::vector<uint8_t>(kChunkBufferBytes);
  // Holds on to desktop, so it is declared after it: members are built in this order and destroyed
  // in reverse.
  Module module{desktop};

  Host() {
    desktop.SetScreenSize({1024, 768});
    record.hostFont = static_cast<uint32_t>(desktop.CreateHostFont());
    record.sampleRate = 48000;
    record.chunkBuffer = static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(buffer.data()));
    module.FxInit(&record);
    // With two assignments in place before the first input, a refused chunk has real state that it
    // must leave alone.
    for (int32_t channel : {3, 4}) Command(commandCreate, 4, channel);
  }
  int32_t Command(int32_t command, int32_t slot, int32_t channel = 0) {
    record.cmdSlot = slot;
    record.cmdChannel = channel;
    return module.FxMainHandler(command);
  }
  int32_t Restore(std::span<const uint8_t> bytes, int32_t slot) {
    // std::copy returns the end of what it wrote and the rest is zeroed, so no bytes of an earlier
    // chunk lie behind this one. The bytes must fit the buffer; FuzzModuleRestore sees to that.
    std::fill(std::copy(bytes.begin(), bytes.end(), buffer.begin()), buffer.end(), uint8_t{0});
    // Neither 0 nor 1, so a command that leaves cmdIndex unset cannot pass for an accepted
    // restore.
    record.cmdIndex = -7;
    Command(commandRestoreSettings, slot);
    return record.cmdIndex;
  }
  std::vector<uint8_t> Written(int32_t slot) {
    Command(commandWriteSettings, slot);
    // A length outside the buffer is clamped, so a wrong one gives a vector that fails the
    // comparison and not a read past the end.
    return {buffer.begin(), buffer.begin() + std::clamp<int32_t>(record.cmdChannel, 0, kChunkBufferBytes)};
  }
  // Everything commandRestoreSettings may change.
  std::vector<int32_t> Snapshot() {
    Module& m = module;
    std::vector<int32_t> s = {m.assignmentCount, m.trackLink, m.editorPlacement.left, m.editorPlacement.top,
                              m.editorPlacement.width, m.editorPlacement.height, m.EditorExists() ? 1 : 0};
    for (Assignment& a : m.slots) {
      s.insert(s.end(), {a.activeFlag, a.hostChannel, a.hostTag});
      for (const ParamBlock* b : {&a.live, &a.stored, &a.memoryA, &a.memoryB})
        for (int p = 0; p < kParamCount; ++p) s.push_back(b->Get(p));
    }
    return s;
  }
  // An open editor has the editor's size and meets the screen.
  void CheckEditorWindow() {
    if (!module.EditorExists()) return;
    platform::SoftPlatform::WindowState w;
    Check(desktop.DescribeWindow(module.editor.window, w));
    // The window comes as edges and is compared as a size: left 100 and right 742 give width 642.
    // The screen size is the one set in Host().
    const EditorPlacement placed = {w.screen.left, w.screen.top, w.screen.right - w.screen.left,
                                    w.screen.bottom - w.screen.top};
    Check(IsPlausiblePlacement(placed, {642, 370}, {1024, 768}));
  }
};

// Gives the reader the same zero-padded full buffer that the module sees, so both judge the same
// bytes.
std::vector<uint8_t> InBuffer(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> b(kChunkBufferBytes, 0);
  std::copy(bytes.begin(), bytes.end(), b.begin());
  return b;
}

SettingsChunk expected;

void RestoreAll(Host& host, std::span<const uint8_t> bytes) {
  const std::vector<int32_t> before = host.Snapshot();
  const bool accepted = host.Restore(bytes, -1) == 0;
  // The reader, called apart from the module, must give the same verdict.
  Check(accepted == (ReadAllAssignments(InBuffer(bytes), expected) == ChunkStatus::accepted));
  if (!accepted) {
    Check(host.Snapshot() == before);
    return;
  }
  Check(host.module.assignmentCount == expected.count);
  for (int i = 0; i < expected.count; ++i) {
    const Assignment& a = host.module.slots[expected.records[i].slot];
    Check(a.activeFlag == 1 && a.hostChannel == expected.records[i].hostChannel);
  }
  host.CheckEditorWindow();
  // Without an assignment the module writes no chunk, so there is nothing to read back.
  if (expected.count == 0) return;
  // The first written chunk is the reference, not the input, whose old widths may have been
  // converted on the way in.
  const std::vector<uint8_t> first = host.Written(-1);
  Check(host.Restore(first, -1) == 0);
  Check(host.Written(-1) == first);
  host.CheckEditorWindow();
}

void RestoreSingle(Host& host, std::span<const uint8_t> bytes) {
  const std::vector<int32_t> before = host.Snapshot();
  AssignmentRecord record;
  int version = 0;
  // Slot 0 may be active or free here, depending on what RestoreAll left behind.
  const bool accepted = host.Restore(bytes, 0) == 0;
  Check(accepted == (ReadSingleAssignment(InBuffer(bytes), record, version) == ChunkStatus::accepted));
  if (!accepted) {
    Check(host.Snapshot() == before);
    return;
  }
  const std::vector<uint8_t> first = host.Written(0);
  Check(IsSingleAssignmentChunk(first));
  Check(host.Restore(first, 0) == 0 && host.Written(0) == first);
}

}  // namespace

void FuzzModuleRestore(std::span<const uint8_t> bytes) {
  // One host serves all inputs and keeps its state between them, which is why each restore is
  // compared with a snapshot taken just before it.
  static Host host;
  if (bytes.size() > kChunkBufferBytes) return;
  RestoreAll(host, bytes);
  RestoreSingle(host, bytes);
}

}  // namespace kv::fuzz
