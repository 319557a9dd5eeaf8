// Opens the real DLL's editor under Wine and writes its client area as a
// 24-bit BMP, for comparison with the soft backend's rendering of the same
// settings.
//   wine_editor_capture DLL PRESET.kvq OUT.bmp [PRESET.kvq OUT.bmp]...
// Each preset (a single-assignment settings chunk) is restored with command
// 10 into a fresh assignment, the editor is opened with command 6 and, once
// painted, captured; then the editor is closed and the assignment removed.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "host/FxPlugInInfo.h"
#include "tests/wine/WineTestSupport.h"

namespace {

using kv::wine::Export;
using FxInitFn = char*(__stdcall*)(kv::FxPlugInInfo*);
using FxMainHandlerFn = int32_t(__stdcall*)(int32_t);

LRESULT CALLBACK HostProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, msg, wp, lp); }

bool Fail(const char* what, const char* detail) {
  std::fprintf(stderr, "wine_editor_capture: %s%s%s\n", what, detail[0] != 0 ? ": " : "", detail);
  return false;
}

// The whole preset into the host's chunk buffer, the rest zero.
bool ReadPreset(const char* path, uint8_t* buffer) {
  std::memset(buffer, 0, kv::kChunkBufferBytes);
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return Fail("cannot open the preset", path);
  const size_t length = std::fread(buffer, 1, kv::kChunkBufferBytes, f);
  const bool tooLong = std::fgetc(f) != EOF;
  std::fclose(f);
  if (length == 0 || tooLong) return Fail("empty or larger than the host's settings buffer", path);
  return true;
}

// Dispatches what the window system sends until the editor has been painted
// and nothing is pending for a while (a mapped X window may get exposures).
bool PumpUntilPainted(HWND editor) {
  const DWORD start = GetTickCount();
  DWORD quietSince = start;
  while (GetTickCount() - start < 5000) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      quietSince = GetTickCount();
      continue;
    }
    if (!GetUpdateRect(editor, nullptr, FALSE) && GetTickCount() - quietSince >= 150) return true;
    Sleep(10);
  }
  return false;
}

// The client area through a bottom-up 24-bit DIB section, as BMP.
bool WriteClientBmp(HWND window, const char* path) {
  RECT client;
  GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;
  if (width <= 0 || height <= 0) return Fail("the editor has an empty client area", "");
  const int stride = (width * 3 + 3) & ~3;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(stride * height);
  void* bits = nullptr;
  const HDC windowDc = GetDC(window);
  const HDC memory = CreateCompatibleDC(windowDc);
  const HBITMAP dib = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool copied = false;
  if (memory != nullptr && dib != nullptr) {
    const HGDIOBJ previous = SelectObject(memory, dib);
    copied = BitBlt(memory, 0, 0, width, height, windowDc, 0, 0, SRCCOPY) != 0;
    GdiFlush();
    SelectObject(memory, previous);
  }
  bool written = false;
  if (copied) {
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + info.bmiHeader.biSizeImage;
    if (FILE* f = std::fopen(path, "wb")) {
      written = std::fwrite(&file, sizeof file, 1, f) == 1 &&
                std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f) == 1 &&
                std::fwrite(bits, info.bmiHeader.biSizeImage, 1, f) == 1;
      written = std::fclose(f) == 0 && written;
    }
  }
  if (dib != nullptr) DeleteObject(dib);
  if (memory != nullptr) DeleteDC(memory);
  ReleaseDC(window, windowDc);
  if (!copied) return Fail("cannot copy the editor's pixels", "");
  if (!written) return Fail("cannot write", path);
  std::printf("wrote %s: %d x %d\n", path, width, height);
  return true;
}

struct Host {
  kv::FxPlugInInfo& info;
  FxMainHandlerFn handler;
};

bool CaptureOne(Host host, const char* preset, const char* out) {
  kv::FxPlugInInfo& info = host.info;
  info.cmdSlot = 4;
  info.cmdChannel = 0;
  host.handler(8);
  const int32_t slot = info.newSlot;
  if (slot < 0) return Fail("the module refused to create an assignment", "");
  bool ok = ReadPreset(preset, reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(info.chunkBuffer)));
  if (ok) {
    info.cmdSlot = slot;
    info.cmdIndex = 1;
    host.handler(10);
    ok = info.cmdIndex == 0 || Fail("the module refused the settings of", preset);
  }
  if (ok) {
    info.cmdSlot = slot;
    info.cmdChannel = 0;
    info.cmdIndex = 0;  // no anchor window
    host.handler(6);
    const HWND editor = FindWindowA("FX_PLUGIN", nullptr);
    ok = (editor != nullptr || Fail("command 6 opened no editor window", "")) &&
         (PumpUntilPainted(editor) || Fail("the editor was not painted within 5 s", "")) &&
         WriteClientBmp(editor, out);
    host.handler(7);
  }
  info.cmdSlot = slot;
  host.handler(9);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: wine_editor_capture DLL PRESET.kvq OUT.bmp [PRESET.kvq OUT.bmp]...\n");
    return 2;
  }
  const HMODULE dll = LoadLibraryA(argv[1]);
  if (dll == nullptr) {
    Fail("cannot load", argv[1]);
    return 1;
  }
  const auto init = Export<FxInitFn>(dll, "FxInit");
  const auto handler = Export<FxMainHandlerFn>(dll, "FxMainHandler");
  if (init == nullptr || handler == nullptr) {
    Fail("an export is missing in", argv[1]);
    return 1;
  }

  // A palettised screen would change the colours the skin is drawn in.
  const HDC screen = GetDC(nullptr);
  const int depth = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  if (depth < 24) {
    std::fprintf(stderr, "wine_editor_capture: the screen has %d bits per pixel; 24 or more are needed\n", depth);
    return 1;
  }

  const HWND hostWindow = kv::wine::CreateHostWindow("KvCaptureHost", HostProc);
  // As kvhost hosts the Linux module, so the two pictures can be compared.
  static kv::FxPlugInInfo info;
  static uint8_t chunk[kv::kChunkBufferBytes];
  kv::wine::FillKvhostRecord(info, hostWindow, chunk);
  init(&info);

  bool ok = true;
  for (int i = 2; i + 1 < argc; i += 2) ok = CaptureOne({info, handler}, argv[i], argv[i + 1]) && ok;
  handler(1);
  DestroyWindow(hostWindow);
  FreeLibrary(dll);
  return ok ? 0 : 1;
}
