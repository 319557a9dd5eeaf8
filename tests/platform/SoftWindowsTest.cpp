// The simulated desktop: classes, windows, painting, messages and cursor.
#include <gtest/gtest.h>

#include <vector>

#include "platform/soft/SoftPlatform.h"

namespace kv::platform {
namespace {

// Drives the simulated desktop through two window classes and checks both its state and the
// messages it delivers. Both classes share one window procedure, which logs each call in seen,
// paints a small green square when asked to and leaves the rest to the default handling. The
// procedure is a plain function, so it reaches the platform through the global current. The
// fixture's constructor must therefore set current and empty seen before a test makes windows.
struct Seen {
  WindowHandle window;
  uint32_t message;
};
std::vector<Seen> seen;
SoftPlatform* current = nullptr;

std::intptr_t RecordingProc(void*, WindowHandle window, uint32_t message, std::uintptr_t w,
                            std::intptr_t l) {
  // Logged before it is handled, so messages sent from within the handling come later in the list.
  seen.push_back({window, message});
  if (message == kMsgPaint) {
    PaintState paint;
    // The paint context is valid between BeginPaint and EndPaint only, and the pair also marks the
    // window as painted. Without it the paint message would stay due.
    current->BeginPaint(window, paint);
    current->FillRect(paint.context, {0, 0, 4, 4}, current->CreateSolidBrush(0x00FF00));
    current->EndPaint(window, paint);
    return 0;
  }
  return current->DefaultWindowProc(window, message, w, l);
}

class SoftWindows : public ::testing::Test {
 protected:
  SoftWindows() {
    current = &soft;
    seen.clear();
    WindowClass editor;
    editor.name = "FX_PLUGIN";
    editor.styles = kClassOwnContext | kClassByteAlignedClient;
    editor.windowWords = 1;
    editor.procedure = RecordingProc;
    editor.background = ClassBackground::DarkGrey;
    EXPECT_TRUE(soft.RegisterWindowClass(editor));
    // The message window's class starts as a copy and differs in name, styles, window words and
    // background. It has no context of its own, which the frame test relies on.
    WindowClass about = editor;
    about.name = "FX_PLUGIN_MSG";
    about.styles = kClassSaveBits | kClassByteAlignedClient;
    about.windowWords = 0;
    about.background = ClassBackground::White;
    EXPECT_TRUE(soft.RegisterWindowClass(about));
  }
  // The default owner is no window of this platform, as with a host's window; it is only stored
  // and read back.
  WindowHandle Editor(WindowHandle owner = 0x12345678) {
    WindowDescription d;
    d.className = "fx_plugin";  // class names ignore case
    d.styles = kWindowPopup | kWindowClipChildren | kWindowTopmost;
    d.left = 191;
    d.top = 80;
    d.width = 642;
    d.height = 370;
    d.owner = owner;
    return soft.CreatePopupWindow(d);
  }

  SoftPlatform soft;
};

TEST_F(SoftWindows, ClassNamesAreUniqueAndUnknownClassesMakeNoWindow) {
  WindowClass again;
  // Differs from the registered name in case only, so it counts as a duplicate.
  again.name = "Fx_Plugin";
  again.procedure = RecordingProc;
  EXPECT_FALSE(soft.RegisterWindowClass(again));
  WindowDescription d;
  d.className = "NO_SUCH_CLASS";
  EXPECT_EQ(soft.CreatePopupWindow(d), 0u);
}

TEST_F(SoftWindows, EditorWindowHasItsWordItsOwnContextAndItsPlace) {
  const WindowHandle w = Editor();
  ASSERT_NE(w, 0u);
  EXPECT_LT(w, 0x10000u);  // never taken for a foreign window's procedure
  soft.SetWindowWord(w, 0, 17);
  EXPECT_EQ(soft.WindowWord(w, 0), 17);
  EXPECT_EQ(soft.WindowWord(w, 1), 0);  // only one word
  // The class owns its context, so releasing it and asking again gives the same handle.
  const ContextHandle dc = soft.GetWindowContext(w);
  soft.ReleaseWindowContext(w, dc);
  EXPECT_EQ(soft.GetWindowContext(w), dc);
  const Rect r = soft.WindowScreenRect(w);
  EXPECT_EQ(r.left, 191);
  EXPECT_EQ(r.right, 191 + 642);
  EXPECT_EQ(soft.ClientRect(w).bottom, 370);
  // Without a caption the client area starts at the window's corner: 191 + 10 = 201 across, and
  // 100 - 80 = 20 down on the way back.
  EXPECT_EQ(soft.ClientToScreen(w, {10, 20}).x, 201);
  EXPECT_EQ(soft.ScreenToClient(w, {201, 100}).y, 20);
  SoftPlatform::WindowState state;
  ASSERT_TRUE(soft.DescribeWindow(w, state));
  EXPECT_EQ(state.owner, 0x12345678u);
  EXPECT_TRUE(state.styles & kWindowTopmost);
  EXPECT_FALSE(state.visible);
}

// Sizes and places from damaged settings: a surface too large to make is
// refused, a far place is kept where screen arithmetic cannot overflow.
TEST_F(SoftWindows, AnySizeOrPlaceIsSafe) {
  // The cases aim at overflow: 65536 by 65536 is 2^32 pixels, which is 0 in 32-bit arithmetic and
  // would look harmless. Negative sizes are accepted and make an empty window.
  struct Case {
    int left, top, width, height;
    bool made;
  } cases[] = {
      {0, 0, INT32_MAX, 370, false},     {0, 0, 100000, 100000, false}, {0, 0, 65536, 65536, false},
      {0, 0, 16384, 16384, false},       {0, 0, 4096, 4096, true},      {0, 0, -5, -5, true},
      {INT32_MAX, INT32_MAX, 642, 370, true}, {INT32_MIN, INT32_MIN, 642, 370, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << ',' << c.top << ' ' << c.width << 'x' << c.height);
    WindowDescription d;
    d.className = "FX_PLUGIN";
    d.styles = kWindowPopup;
    d.left = c.left;
    d.top = c.top;
    d.width = c.width;
    d.height = c.height;
    const WindowHandle w = soft.CreatePopupWindow(d);
    EXPECT_EQ(w != 0, c.made);
    if (w == 0) continue;
    const Rect r = soft.WindowScreenRect(w);
    // At a left edge of INT32_MAX, adding the width of 642 would overflow. The difference comes
    // out right only if the place was pulled in first.
    EXPECT_EQ(r.right - r.left, std::max(c.width, 0));
    EXPECT_EQ(r.bottom - r.top, std::max(c.height, 0));
    // These calls have no expectations of their own. They run the coordinate arithmetic and the
    // painting for each accepted size and place.
    soft.ClientToScreen(w, {32767, 32767});
    soft.ShowWindow(w, true);
    soft.UpdateWindow(w);
    soft.DestroyWindow(w);
  }
  // 16385 by 3 is only 49155 pixels, so the refusal depends on the length of a side as well as on
  // the area.
  for (int side : {INT32_MAX, 100000, 16385}) {
    const SoftBitmap b(side, side);
    EXPECT_EQ(b.width, 0);
    EXPECT_TRUE(b.rgb.empty());
    EXPECT_EQ(soft.CreateBitmap({side, 3}, 0), 0u);
  }
}

TEST_F(SoftWindows, ShowingInvalidatesAndUpdatingPaintsOnce) {
  const WindowHandle w = Editor();
  soft.UpdateWindow(w);  // hidden: nothing to paint
  EXPECT_TRUE(seen.empty());
  soft.ShowWindow(w, true);
  soft.UpdateWindow(w);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, kMsgPaint);
  const SoftBitmap pixels = soft.WindowPixels(w);
  // Inside the 4 by 4 square that RecordingProc fills; the next pixel checked lies outside it.
  EXPECT_EQ(pixels.Pixel(1, 1), 0x00FF00u);
  EXPECT_EQ(pixels.Pixel(100, 100), 0x404040u);  // erased with the class background
  soft.UpdateWindow(w);  // valid now
  EXPECT_EQ(seen.size(), 1u);
  // A null rectangle means the whole window, and false asks for no erasing.
  soft.InvalidateRect(w, nullptr, false);
  soft.UpdateWindow(w);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(SoftWindows, CaptionedWindowsHaveAFrame) {
  WindowDescription d;
  d.className = "FX_PLUGIN_MSG";
  d.title = "About";
  d.styles = kWindowPopup | kWindowCaption | kWindowSystemMenu | kWindowVisible;
  d.left = 100;
  d.top = 50;
  d.width = 300;
  d.height = 220;
  const WindowHandle about = soft.CreatePopupWindow(d);
  // The frame takes 6 of the 300 columns and 22 of the 220 rows, whereas the editor's client area
  // is as large as its window.
  const Rect client = soft.ClientRect(about);
  EXPECT_EQ(client.right, 294);
  EXPECT_EQ(client.bottom, 198);
  const Point origin = soft.ClientToScreen(about, {0, 0});
  EXPECT_GT(origin.y, 50);
  // A class without an own context hands out a fresh one each time.
  const ContextHandle a = soft.GetWindowContext(about);
  const ContextHandle b = soft.GetWindowContext(about);
  EXPECT_NE(a, b);
  soft.ReleaseWindowContext(about, a);
  soft.ReleaseWindowContext(about, b);
}

TEST_F(SoftWindows, DestroyingAWindowDestroysWhatItOwnsFirst) {
  const WindowHandle editor = Editor();
  WindowDescription d;
  d.className = "FX_PLUGIN_MSG";
  d.styles = kWindowPopup;
  d.width = d.height = 10;
  // This link is what makes the second window go down with the editor.
  d.owner = editor;
  const WindowHandle about = soft.CreatePopupWindow(d);
  // The whole chain runs inside this call: close for the editor, destroy for the owned window,
  // then destroy for the editor. Neither window was shown, so no paint message mixes in.
  soft.SendMessage(editor, kMsgClose, 0, 0);  // default handling destroys it
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].message, kMsgClose);
  EXPECT_EQ(seen[1].window, about);
  EXPECT_EQ(seen[1].message, kMsgDestroy);
  EXPECT_EQ(seen[2].window, editor);
  EXPECT_TRUE(soft.Windows().empty());
  EXPECT_EQ(soft.SendMessage(editor, kMsgPaint, 0, 0), 0);  // gone: nobody is called
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SoftWindows, QueuedMessagesAreTakenByKindAndPaintIsDueWhileInvalid) {
  const WindowHandle w = Editor();
  soft.PostMessage(w, kMsgMouseMove, 0, 0);
  soft.PostMessage(w, kMsgLeftButtonUp, 0, 0);
  QueuedMessage m;
  // The filter passes over the mouse move queued earlier and leaves it there for the next
  // unfiltered take.
  ASSERT_TRUE(soft.TakeMessage(w, kMsgLeftButtonUp, m));
  EXPECT_EQ(m.message, kMsgLeftButtonUp);
  EXPECT_FALSE(soft.TakeMessage(w, kMsgLeftButtonUp, m));
  // Window 0 stands for any window, and kMsgOther as the filter lets every kind through.
  ASSERT_TRUE(soft.TakeMessage(0, kMsgOther, m));
  EXPECT_EQ(m.message, kMsgMouseMove);
  EXPECT_FALSE(soft.TakeMessage(0, kMsgOther, m));  // hidden windows need no paint
  soft.ShowWindow(w, true);
  // Nothing was posted here; the paint message arises because the shown window is invalid.
  ASSERT_TRUE(soft.TakeMessage(0, kMsgOther, m));
  EXPECT_EQ(m.message, kMsgPaint);
  // Runs RecordingProc, whose BeginPaint and EndPaint make the window valid, so the next take
  // finds nothing.
  soft.DispatchTakenMessage(m);
  EXPECT_FALSE(soft.TakeMessage(0, kMsgOther, m));
}

TEST_F(SoftWindows, CursorStaysInItsConfinementAndCountsItsVisibility) {
  // One column wide: x can only be 600, and y runs from 282 to 298, so (10, 500) ends at (600,
  // 298).
  const Rect column{600, 282, 601, 299};  // right and bottom excluded
  soft.ConfineCursor(&column);
  soft.SetCursorPosition({10, 500});
  EXPECT_EQ(soft.CursorPosition().x, 600);
  EXPECT_EQ(soft.CursorPosition().y, 298);
  soft.ConfineCursor(nullptr);
  soft.SetCursorPosition({10, 500});
  EXPECT_EQ(soft.CursorPosition().x, 10);
  // Visibility is a counter starting at 0: hiding gives -1, and showing brings it back to 0.
  EXPECT_EQ(soft.ShowCursor(false), -1);
  EXPECT_EQ(soft.ShowCursor(true), 0);
  soft.SetKeyDown(kVirtualKeyShift, true);
  EXPECT_TRUE(soft.AsyncKeyDown(kVirtualKeyShift));
  EXPECT_FALSE(soft.AsyncKeyDown(kVirtualKeyControl));
}

}  // namespace
}  // namespace kv::platform
