// The real DLL's editor under Wine, driven with the window system's own
// input (SendInput) the way a user's mouse drives it, and checked through
// the settings chunk the module writes for the host: a click on a band
// button, a wheel turn on a field, a marker drag, a held field drag whose
// steps reach the host window from the drag thread, the cursor confined
// while it is held and free after it, a right press during it, a click
// released outside the window, the window moved by a press on no control, a value list answered from
// the keyboard, the About box from the Options menu closed by a press that
// does nothing else, and a shutdown in the middle of a held drag, which
// closes the editor before it ends the drag thread.
//   wine_editor_input DLL
#include <windows.h>

#include <cstdio>
#include <span>

#include "host/FxPlugInInfo.h"
#include "params/ParamBlock.h"
#include "settings/ChunkReader.h"
#include "tests/wine/ShutdownWatch.h"
#include "tests/wine/WineTestSupport.h"

namespace {

using kv::wine::Export;
using FxInitFn = char*(__stdcall*)(kv::FxPlugInInfo*);
using FxMainHandlerFn = int32_t(__stdcall*)(int32_t);

UINT sawMessage = 0;
int appliedCodes = 0, popupCodes = 0;

LRESULT CALLBACK HostProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == sawMessage && wp == kv::codeParameterApplied) ++appliedCodes;
  if (msg == sawMessage && (wp == 25 || wp == 26)) ++popupCodes;
  return DefWindowProcA(w, msg, wp, lp);
}

kv::wine::Checks Check;

// Dispatches everything this thread receives for a while; the drag thread's
// sends to the host window are served here too.
void PumpFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  }
}

void MoveTo(HWND editor, int x, int y) {
  POINT p{x, y};
  ClientToScreen(editor, &p);
  SetCursorPos(p.x, p.y);
  PumpFor(60);
}

void Send(DWORD flags, DWORD data = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.mouseData = data;
  SendInput(1, &input, sizeof input);
}

void ClickAt(HWND editor, int x, int y) {
  MoveTo(editor, x, y);
  Send(MOUSEEVENTF_LEFTDOWN);
  Send(MOUSEEVENTF_LEFTUP);
  PumpFor(300);
}

void Key(WORD key) {
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = key;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof input[0]);
  Sleep(60);
}

HWND editorWindow = nullptr;
DWORD windowThread = 0;  // the editor's, which is this program's main thread
bool aboutWasOpen = false;

// The cursor onto a client point of the editor, from the test's other threads.
void CursorTo(int x, int y) {
  POINT p{x, y};
  ClientToScreen(editorWindow, &p);
  SetCursorPos(p.x, p.y);
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The cursor's confinement as the window system reports it, printed.
RECT Clip(const char* when) {
  RECT clip{};
  GetClipCursor(&clip);
  std::printf("the cursor's clip %s: %ld,%ld to %ld,%ld\n", when, clip.left, clip.top, clip.right, clip.bottom);
  return clip;
}

// Waits up to 5 s for a visible window of the class ("#32768": an open popup menu).
bool WaitForWindow(const char* className) {
  for (int i = 0; i < 100; ++i) {
    for (HWND w = FindWindowExA(nullptr, nullptr, className, nullptr); w != nullptr;
         w = FindWindowExA(nullptr, w, className, nullptr))
      if (IsWindowVisible(w)) return true;
    Sleep(50);
  }
  return false;
}

// The Options menu's fourth item is About (the separators are skipped);
// then, with the box up, a press on the graph, which would switch its range.
DWORD WINAPI OpenAboutAndPressTheGraph(void*) {
  if (!WaitForWindow("#32768")) return 1;
  Sleep(200);
  for (int i = 0; i < 4; ++i) Key(VK_DOWN);
  Key(VK_RETURN);
  aboutWasOpen = WaitForWindow("FX_PLUGIN_MSG") && FindWindowA("FX_PLUGIN_MSG", "About") != nullptr;
  Sleep(200);
  CursorTo(400, 100);
  Sleep(100);
  Send(MOUSEEVENTF_LEFTDOWN);
  Send(MOUSEEVENTF_LEFTUP);
  return 0;
}

// While the window thread tracks the open menu: three items down, then Enter.
DWORD WINAPI ChooseThirdItem(void*) {
  if (!WaitForWindow("#32768")) return 1;
  Sleep(200);
  for (int i = 0; i < 3; ++i) Key(VK_DOWN);
  Key(VK_RETURN);
  return 0;
}

// The user's hand after a press on a field's arrows: once the editor holds
// the mouse for its 200 ms click wait (100 ms at most), out of the window
// below it, and released there.
DWORD WINAPI ReleaseOutsideTheEditor(LPVOID) {
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  for (int i = 0; i < 20 && !(GetGUIThreadInfo(windowThread, &gui) && gui.hwndCapture == editorWindow); ++i) Sleep(5);
  CursorTo(173, 392);
  Sleep(20);
  Send(MOUSEEVENTF_LEFTUP);
  return 0;
}

// The user's hand during a window move: the mouse 40 right and 30 down, then released.
DWORD WINAPI MoveTheHand(LPVOID) {
  Sleep(300);
  POINT p{};
  GetCursorPos(&p);
  SetCursorPos(p.x + 40, p.y + 30);
  Sleep(300);
  Send(MOUSEEVENTF_LEFTUP);
  return 0;
}

// A left press whose release another thread plays (the user's hand), while
// this thread pumps: the window thread is held inside the press meanwhile.
void PressWithHand(LPTHREAD_START_ROUTINE hand, DWORD pumpMilliseconds) {
  const HANDLE thread = CreateThread(nullptr, 0, hand, nullptr, 0, nullptr);
  Send(MOUSEEVENTF_LEFTDOWN);
  PumpFor(pumpMilliseconds);
  WaitForSingleObject(thread, 5000);
  CloseHandle(thread);
}

struct Host {
  kv::FxPlugInInfo& info;
  FxMainHandlerFn handler;
  int32_t slot;

  // The stored words, as the module writes them for the host's project.
  bool Stored(int32_t words[kv::kParamCount]) {
    info.cmdSlot = slot;
    handler(11);
    const auto* bytes = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(info.chunkBuffer));
    kv::AssignmentRecord record;
    int version = 0;
    if (info.cmdChannel <= 0 ||
        kv::ReadSingleAssignment(std::span(bytes, static_cast<size_t>(info.cmdChannel)), record, version) !=
            kv::ChunkStatus::accepted)
      return false;
    for (int p = 1; p <= kv::kLastMemoryWord; ++p) words[p] = record.ActiveMemory()[p];
    return true;
  }
  int32_t Word(int p) {
    int32_t words[kv::kParamCount] = {};
    return Stored(words) ? words[p] : -1;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const HMODULE dll = LoadLibraryA(argc > 1 ? argv[1] : "Karvelo_Equalizer_SSE2.dll");
  const auto init = dll != nullptr ? Export<FxInitFn>(dll, "FxInit") : nullptr;
  const auto handler = dll != nullptr ? Export<FxMainHandlerFn>(dll, "FxMainHandler") : nullptr;
  Check(init != nullptr && handler != nullptr, "the DLL and its exports load");
  if (init == nullptr || handler == nullptr) return 1;

  sawMessage = RegisterWindowMessageA("SawFxExecuteFunction");
  const HWND hostWindow = kv::wine::CreateHostWindow("KvInputHost", HostProc);
  static kv::FxPlugInInfo info;
  static uint8_t chunk[kv::kChunkBufferBytes];
  kv::wine::FillKvhostRecord(info, hostWindow, chunk);
  kv::wine::ShutdownWatch shutdown;
  shutdown.BeforeInit();
  init(&info);
  shutdown.AfterInit();
  info.cmdSlot = 4;
  info.cmdChannel = 0;
  handler(8);
  Host host{info, handler, info.newSlot};
  info.cmdSlot = host.slot;
  info.cmdIndex = 0;
  handler(6);
  const HWND editor = FindWindowA("FX_PLUGIN", nullptr);
  Check(editor != nullptr, "command 6 opens the editor");
  if (editor == nullptr) return 1;
  editorWindow = editor;
  windowThread = GetCurrentThreadId();
  PumpFor(300);

  // B2's channel button (the click also gives the editor the focus the wheel needs).
  ClickAt(editor, 140, 220);
  Check(host.Word(kv::b2Mode) == kv::modeLR, "a click on band 2's button switches it on in LR");

  // One notch away from the user over B2 Gain: one step up, 0.00 to 0.25 dB.
  MoveTo(editor, 140, 247);
  Send(MOUSEEVENTF_WHEEL, WHEEL_DELTA);
  PumpFor(200);
  Check(host.Word(kv::b2Gain) == 73, "a wheel turn over B2 Gain steps it up once");

  // Band 2's marker (80 Hz, 0.25 dB: column 164, row 105) dragged up to row
  // 96: +1 dB at 12 pixels a dB.
  MoveTo(editor, 164, 105);
  Send(MOUSEEVENTF_LEFTDOWN);
  PumpFor(100);
  MoveTo(editor, 164, 96);
  Send(MOUSEEVENTF_LEFTUP);
  PumpFor(100);
  Check(host.Word(kv::b2Gain) == 76, "dragging band 2's marker up sets its gain to 1.00 dB");

  // Held in the right half of B4 Freq, then 8 rows below its middle: the drag
  // thread lowers it every 80 ms, each change sent to the host window from
  // that thread; a right press puts the default back.
  MoveTo(editor, 290, 290);
  const int codesBefore = appliedCodes;
  Send(MOUSEEVENTF_LEFTDOWN);
  PumpFor(400);
  MoveTo(editor, 309, 298);
  PumpFor(500);
  const int32_t dragged = host.Word(kv::b4Freq);
  Check(dragged >= 0 && dragged < 184, "a held drag below the middle lowers B4 Freq");
  Check(appliedCodes - codesBefore >= 3, "the drag thread's changes reach the host window");
  // B4 Freq's right column, rows 282 to 298: the mouse cannot leave it.
  POINT column{309, 282};
  ClientToScreen(editor, &column);
  const RECT field{column.x, column.y, column.x + 1, column.y + 17};
  Check(SameRect(Clip("during the drag"), field), "during the held drag the cursor is confined to the field's right column");
  SetCursorPos(column.x - 200, column.y + 200);
  POINT held{};
  GetCursorPos(&held);
  Check(held.x == column.x && held.y == column.y + 16, "a jump of the mouse ends at the column's foot");
  Send(MOUSEEVENTF_RIGHTDOWN);
  Send(MOUSEEVENTF_RIGHTUP);
  PumpFor(200);
  Send(MOUSEEVENTF_LEFTUP);
  PumpFor(200);
  Check(host.Word(kv::b4Freq) == 184, "a right press during the drag sets the default, 2k0");
  const RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                    GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  Check(SameRect(Clip("after the release"), screen), "after the release the cursor is free");

  // A press on B3 Width's upper arrow released outside the window within
  // 200 ms is a click: one step up, 1.3 to 1.4, and no drag runs afterwards.
  MoveTo(editor, 224, 327);
  PressWithHand(ReleaseOutsideTheEditor, 400);
  const int32_t clicked = host.Word(kv::b3Width);
  PumpFor(500);
  std::printf("b3Width after the release outside: %d, 500 ms later: %d\n", static_cast<int>(clicked),
              static_cast<int>(host.Word(kv::b3Width)));
  Check(clicked == 13 && host.Word(kv::b3Width) == 13, "a press on a field's arrow released outside the window is a click");

  // A press on no control moves the window with the mouse until the release;
  // the window system's move loop runs inside the press, so another thread
  // plays the user's hand meanwhile.
  RECT before{};
  GetWindowRect(editor, &before);
  MoveTo(editor, 300, 10);
  PressWithHand(MoveTheHand, 1200);
  RECT after{};
  GetWindowRect(editor, &after);
  std::printf("the window moved by %ld, %ld\n", after.left - before.left, after.top - before.top);
  Check(after.left - before.left == 40 && after.top - before.top == 30, "a press on no control moves the window");

  // A press in the left half of B2 Freq opens its list; the keyboard picks
  // the third entry, "18", between the host codes 25 and 26.
  const HANDLE chooser = CreateThread(nullptr, 0, ChooseThirdItem, nullptr, 0, nullptr);
  ClickAt(editor, 100, 290);
  WaitForSingleObject(chooser, 5000);
  CloseHandle(chooser);
  PumpFor(200);
  const int32_t chosen = host.Word(kv::b2Freq);
  std::printf("b2Freq after the list: %d\n", static_cast<int>(chosen));
  Check(chosen == 2, "the value list's third entry, chosen with the keyboard, is committed");
  Check(popupCodes == 2, "the list sends codes 25 and 26 around it");

  // Options, About; a press on the graph closes the box and does nothing else.
  const int32_t rangeBefore = host.Word(kv::graphRange);
  const HANDLE about = CreateThread(nullptr, 0, OpenAboutAndPressTheGraph, nullptr, 0, nullptr);
  ClickAt(editor, 597, 146);
  WaitForSingleObject(about, 5000);
  CloseHandle(about);
  PumpFor(300);
  Check(aboutWasOpen, "About in the Options menu opens the About box");
  Check(FindWindowA("FX_PLUGIN_MSG", nullptr) == nullptr, "a press closes the About box");
  Check(host.Word(kv::graphRange) == rangeBefore, "the press that closed it did not reach the graph");

  // Shutdown in the middle of a held drag ends the drag and the thread.
  MoveTo(editor, 290, 290);
  Send(MOUSEEVENTF_LEFTDOWN);
  PumpFor(400);
  MoveTo(editor, 309, 298);
  shutdown.Watch();
  handler(1);
  shutdown.StopWatching();
  Check(shutdown.StartedThreads() == 1, "FxInit starts one thread, the drag thread");
  Check(shutdown.EditorClosedWhileTheThreadRan(), "shutdown closes the editor before it stops the drag thread");
  Check(!shutdown.AnyStartedThreadRuns(), "the drag thread has ended when shutdown returns");
  Check(FindWindowA("FX_PLUGIN", nullptr) == nullptr, "shutdown during a held drag closes the editor and returns");
  Send(MOUSEEVENTF_LEFTUP);
  PumpFor(50);
  DestroyWindow(hostWindow);
  FreeLibrary(dll);
  return Check.failures == 0 ? 0 : 1;
}
