// Loads the real DLL under Wine the way the host does and checks the host
// contract end to end: the exports by name, FxInit's name, creating an
// assignment (whose code-16 message must reach the host window), a buffer,
// and an editor window destroyed by the host rather than by the module.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <span>

#include "host/FxPlugInInfo.h"
#include "settings/ChunkReader.h"
#include "tests/wine/WineTestSupport.h"

namespace {

using FxInitFn = char*(__stdcall*)(kv::FxPlugInInfo*);
using FxMainHandlerFn = int32_t(__stdcall*)(int32_t);
using FxProcessBufferFn = void(__stdcall*)(int32_t, int32_t*);
using FxChangePositionFn = void(__stdcall*)();

UINT sawMessage = 0;
int codes[64];
int codeCount = 0;

LRESULT CALLBACK HostProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  // Codes after the 64th are dropped, which keeps the array in bounds and the earliest ones in
  // place for the check of codes[0].
  if (msg == sawMessage && codeCount < 64) codes[codeCount++] = static_cast<int>(wp);
  return DefWindowProcA(w, msg, wp, lp);
}

using kv::wine::Export;
kv::wine::Checks Check;

uint8_t chunk[kv::kChunkBufferBytes];

// The editor's rectangle as command 11 writes it for every assignment
// (zeros while no editor exists); false when no chunk came.
bool EditorInChunk(kv::FxPlugInInfo& info, FxMainHandlerFn handler, kv::EditorWords& editor) {
  static kv::SettingsChunk written;
  info.cmdSlot = -1;
  handler(11);
  if (info.cmdChannel <= 0 ||
      kv::ReadAllAssignments(std::span(chunk, static_cast<size_t>(info.cmdChannel)), written) !=
          kv::ChunkStatus::accepted ||
      written.count < 1)
    return false;
  editor = written.records[0].editor;
  return true;
}

bool EditorShown() {
  const HWND editor = FindWindowA("FX_PLUGIN", nullptr);
  return editor != nullptr && IsWindowVisible(editor);
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "Karvelo_Equalizer_SSE2.dll";
  HMODULE dll = LoadLibraryA(path);
  Check(dll != nullptr, "the DLL loads");
  if (dll == nullptr) return 1;
  auto init = Export<FxInitFn>(dll, "FxInit");
  auto handler = Export<FxMainHandlerFn>(dll, "FxMainHandler");
  auto process = Export<FxProcessBufferFn>(dll, "FxProcessBuffer");
  auto position = Export<FxChangePositionFn>(dll, "FxChangePosition");
  Check(init && handler && process && position, "all four exports are found by name");
  if (!(init && handler && process && position)) return 1;

  sawMessage = RegisterWindowMessageA("SawFxExecuteFunction");
  HWND host = kv::wine::CreateHostWindow("KvTestHost", HostProc);
  Check(host != nullptr, "the host window exists");

  static kv::FxPlugInInfo info;
  std::memset(&info, 0x5A, sizeof info);
  info.hostWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(host));
  info.hostFont = 0;
  info.sampleRate = 96000;  // above 50 kHz a new assignment starts with HQ off
  info.firstReturnChannel = 24;
  info.firstOutputChannel = 32;
  info.notifyChanges = 0;
  info.chunkBuffer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(chunk));
  info.cmdIndex = 0;
  char* name = init(&info);
  Check(name == info.pluginName && std::strcmp(name, "Karvelo Equalizer") == 0,
        "FxInit returns the record's name field holding the product name");

  Check(handler(4) == 4 && handler(99) == 99, "ignored commands answer their number");

  info.cmdSlot = 7;
  info.cmdChannel = 3;
  handler(8);
  Check(info.newSlot == 0, "the first assignment takes slot 0");
  Check(codeCount >= 1 && codes[0] == 16, "the host window received code 16");

  int32_t buffer[2 * 64];
  for (int i = 0; i < 128; ++i) buffer[i] = (i * 7919) % 200000 - 100000;
  int32_t copy[128];
  std::memcpy(copy, buffer, sizeof buffer);
  info.channelCount = 1;
  info.bytesPerSample = 4;
  info.bufferBytes = sizeof buffer;
  process(0, buffer);
  Check(std::memcmp(copy, buffer, sizeof buffer) == 0 && info.bufferBytes == sizeof buffer,
        "a mono buffer passes untouched");
  info.channelCount = 2;
  info.cmdSlot = 0;
  info.runState = 1;
  handler(2);
  process(0, buffer);
  bool within = info.bufferBytes == sizeof buffer;
  for (int i = 0; i < 128; ++i) within = within && buffer[i] - copy[i] >= -1 && buffer[i] - copy[i] <= 1;
  Check(within, "with every band off a stereo buffer comes back within one step of dither");
  info.playPosition = 100;
  position();
  info.cmdSlot = 0;
  handler(3);

  // The editor destroyed by the host, then with the host's window that owns
  // it: each time the module forgets it, and command 6 opens a new one.
  kv::EditorWords editor;
  info.cmdSlot = 0;
  info.cmdChannel = 3;
  info.cmdIndex = 0;
  handler(6);
  Check(EditorShown() && EditorInChunk(info, handler, editor) && editor.exists == 1 && editor.width == 642,
        "command 6 opens the editor, and the chunk says so");
  DestroyWindow(FindWindowA("FX_PLUGIN", nullptr));
  Check(EditorInChunk(info, handler, editor) && editor.exists == 0 && editor.width == 0,
        "after the host destroyed the editor the chunk says it is closed");
  info.cmdSlot = 0;
  handler(6);
  Check(EditorShown(), "command 6 opens a new editor after the host destroyed the last");
  DestroyWindow(host);
  Check(!EditorShown() && EditorInChunk(info, handler, editor) && editor.exists == 0,
        "the editor destroyed with the host's window is closed for the module too");

  info.cmdSlot = 0;
  handler(9);
  handler(1);
  FreeLibrary(dll);
  std::printf("%d failure(s)\n", Check.failures);
  return Check.failures == 0 ? 0 : 1;
}
