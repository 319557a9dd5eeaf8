/*
 * Shows a modal About box over the editor and opens the manual. RegisterAboutClass ties the window
 * class to AboutWindowProcedure, so it has to run before ShowAbout can create a window of that
 * class. ShowAbout then stays in a modal wait while the procedure paints and handles destruction.
 * The two sides share e.aboutWindow: nonzero means a box is up, and the procedure zeroes it when
 * the window is destroyed, which also ends the wait.
 */
#include "editor/About.h"

#include <cstdio>

#include "editor/AboutGradient.h"
#include "editor/ModalInput.h"
#include "editor/VersionText.h"

namespace kv {

using namespace platform;

namespace {

constexpr int kAboutWidth = 300, kAboutHeight = 220, kTextTop = 10;

constexpr char kAboutText[] =
    "Karvelo Equalizer\n"
    KV_VERSION_TEXT "\n"
    "\n"
    "Seven bands on both channels, left, right, mid or side,\n"
    "designed and run in double precision, with a\n"
    "high-quality mode at twice the sample rate.\n"
    "\n"
    "Dither noise: MT19937 by M. Matsumoto and T. Nishimura.\n"
    "Thanks to everyone who tried the early versions.\n";

void PaintAbout(Editor& e, WindowHandle window) {
  Platform& p = e.Platform();
  PaintState paint;
  p.BeginPaint(window, paint);
  if (window == e.aboutWindow) {
    const Rect client = p.ClientRect(window);
    // The client area starts at row 0, so its bottom is its height. A height of 200 gives bands of
    // 200 / 64 + 1 = 4 rows, 50 in all.
    const AboutGradient gradient = AboutGradientBands(client.bottom);
    for (int i = 0; i < gradient.count; ++i) {
      const GradientBand& band = gradient.bands[i];
      // A brush for each band, made and deleted here as the band is filled.
      const BrushHandle brush = p.CreateSolidBrush(band.color);
      p.FillRect(paint.context, {client.left, band.top, client.right, band.bottom}, brush);
      p.DeleteObject(brush);
    }
    p.SelectObject(paint.context, e.Host().HostFont());
    p.SetTransparentBackground(paint.context);
    p.DrawTextInRect(paint.context, kAboutText, {client.left, client.top + kTextTop, client.right, client.bottom},
                     kTextCenter | kTextWordBreak);
  }
  p.EndPaint(window, paint);
}

std::intptr_t AboutWindowProcedure(void* editor, WindowHandle window, uint32_t message, std::uintptr_t w,
                                   std::intptr_t l) {
  Editor& e = *static_cast<Editor*>(editor);
  switch (message) {
    case kMsgPaint:
      PaintAbout(e, window);
      return 0;
    case kMsgDestroy:
      // Also when the editor that owns it closes while the box is up.
      if (window == e.aboutWindow) e.aboutWindow = 0;
      [[fallthrough]];
    default:
      return e.Platform().DefaultWindowProc(window, message, w, l);
  }
}

bool ClosesAbout(const QueuedMessage& m) {
  switch (m.message) {
    case kMsgKeyDown:
    case kMsgSystemKeyDown:
    case kMsgLeftButtonDown:
    case kMsgRightButtonDown:
    case kMsgNonClientLeftButtonDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

void RegisterAboutClass(Platform& p) {
  WindowClass about;
  about.name = kAboutClassName;
  about.styles = kClassSaveBits | kClassByteAlignedClient;
  about.procedure = &AboutWindowProcedure;
  about.background = ClassBackground::White;
  p.RegisterWindowClass(about);
}

void ShowAbout(Editor& e) {
  Platform& p = e.Platform();
  // The wait below dispatches messages, so a second call can arrive while the box is up; it
  // returns here.
  if (!e.Exists() || e.aboutWindow != 0) return;
  const Rect editor = p.WindowScreenRect(e.window);
  WindowDescription d;
  d.className = kAboutClassName;
  d.title = "About";
  d.styles = kWindowVisible | kWindowCaption | kWindowSystemMenu | kWindowClipSiblings | kWindowClipChildren |
             kWindowPopup;
  d.left = editor.left;
  d.top = editor.top;
  d.width = kAboutWidth;
  d.height = kAboutHeight;
  d.owner = e.window;
  // Must be the Editor itself, since the window procedure casts its data pointer back to one.
  d.data = &e;
  // Stored before UpdateWindow, because PaintAbout draws only for the window whose handle is
  // recorded here.
  e.aboutWindow = p.CreatePopupWindow(d);
  if (e.aboutWindow == 0) return;
  const WindowHandle about = e.aboutWindow;
  p.UpdateWindow(about);
  ModalWait wait;
  wait.ends = ClosesAbout;
  wait.quitEnds = true;
  wait.finished = [](void* editor) { return static_cast<Editor*>(editor)->aboutWindow == 0; };
  wait.context = &e;
  RunModalWait(p, wait);
  // Zero here means the window was destroyed during the wait, so its old handle must not be
  // destroyed again.
  if (e.aboutWindow != 0) p.DestroyWindow(about);
  e.aboutWindow = 0;
}

void OpenManual(Editor& e) {
  char path[300];
  // Nothing is put between folder and file name, so the folder must end with its own separator.
  std::snprintf(path, sizeof path, "%sManual.pdf", e.Host().DataFolder());
  e.Platform().OpenDocument(e.window, path);
}

}  // namespace kv
