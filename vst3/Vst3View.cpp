/*
 * Bridges VST3's view calls to an embedded X11 editor. The host calls through three function
 * tables, for the view, its descriptor events and its timer, and each call finds its way back to
 * the one Vst3View behind them. SetFrame has to come before Attached, which asks the frame for its
 * run loop, opens the editor and registers both handlers. From then on the run loop drives the
 * editor through OnFd and OnTimer, until Removed undoes these steps in reverse.
 */
#include "vst3/Vst3View.h"

#include <cstring>
#include <new>

#include "vst3/Vst3Plugin.h"
#include "x11editor/EmbeddedEditor.h"

namespace kv {

// Each self is the address of a facet, not of the Vst3View, so a function must name the table type
// of its own facet in Of. That is why the three reference functions are templates, made once for
// each table.
struct Vst3ViewTables {
  using V = Vst3View;
  using View = v3_plugin_view_cpp;
  using Events = v3_event_handler_cpp;
  using Timer = v3_timer_handler_cpp;

  template <class Table>
  static v3_result V3_API QueryInterface(void* self, const v3_tuid iid, void** object) {
    return V::Of<Table>(self).Query(iid, object);
  }
  template <class Table>
  static uint32_t V3_API AddRef(void* self) {
    return V::Of<Table>(self).Ref();
  }
  template <class Table>
  static uint32_t V3_API Release(void* self) {
    return V::Of<Table>(self).Unref();
  }

  static v3_result V3_API PlatformSupported(void*, const char* type) {
    return type != nullptr && std::strcmp(type, V3_VIEW_PLATFORM_TYPE_X11) == 0 ? V3_OK : V3_FALSE;
  }
  static v3_result V3_API Attached(void* self, void* parent, const char* type) {
    return V::Of<View>(self).Attached(parent, type);
  }
  static v3_result V3_API Removed(void* self) { return V::Of<View>(self).Removed(); }
  // The editor reads its input from its own X window.
  static v3_result V3_API OnWheel(void*, float) { return V3_FALSE; }
  static v3_result V3_API OnKey(void*, int16_t, int16_t, int16_t) { return V3_FALSE; }
  static v3_result V3_API GetSize(void*, v3_view_rect* rect) {
    if (rect == nullptr) return V3_INVALID_ARG;
    *rect = {0, 0, EmbeddedEditor::Width(), EmbeddedEditor::Height()};
    return V3_OK;
  }
  static v3_result V3_API OnSize(void*, v3_view_rect* rect) {
    return rect != nullptr && rect->right - rect->left == EmbeddedEditor::Width() &&
                   rect->bottom - rect->top == EmbeddedEditor::Height()
               ? V3_OK
               : V3_FALSE;
  }
  static v3_result V3_API OnFocus(void*, v3_bool) { return V3_OK; }
  static v3_result V3_API SetFrame(void* self, v3_plugin_frame** frame) {
    V::Of<View>(self).SetFrame(frame);
    return V3_OK;
  }
  static v3_result V3_API CanResize(void*) { return V3_FALSE; }
  static v3_result V3_API CheckSizeConstraint(void* self, v3_view_rect* rect) {
    if (rect == nullptr) return V3_INVALID_ARG;
    // Whatever size the host proposes is overwritten with the editor's fixed one, so the answer is
    // always a size that OnSize accepts.
    GetSize(self, rect);
    return V3_OK;
  }
  static void V3_API OnFdIsSet(void* self, int) { V::Of<Events>(self).OnFd(); }
  static void V3_API OnTimer(void* self) { V::Of<Timer>(self).OnTimer(); }

  static constexpr View kView = {{QueryInterface<View>, AddRef<View>, Release<View>},
                                 {PlatformSupported, Attached, Removed, OnWheel, OnKey, OnKey, GetSize, OnSize, OnFocus,
                                  SetFrame, CanResize, CheckSizeConstraint}};
  static constexpr Events kEvents = {{QueryInterface<Events>, AddRef<Events>, Release<Events>}, {OnFdIsSet}};
  static constexpr Timer kTimer = {{QueryInterface<Timer>, AddRef<Timer>, Release<Timer>}, {OnTimer}};
};

v3_plugin_view** Vst3View::Create(Vst3Plugin& plugin) {
  Vst3View* view = new (std::nothrow) Vst3View(plugin);
  // The facet's first field is its table pointer, so the facet's address serves as the interface
  // pointer the host expects.
  return view != nullptr ? reinterpret_cast<v3_plugin_view**>(&view->view_) : nullptr;
}

Vst3View::Vst3View(Vst3Plugin& plugin)
    : plugin_(plugin),
      view_{&Vst3ViewTables::kView, this},
      events_{&Vst3ViewTables::kEvents, this},
      timer_{&Vst3ViewTables::kTimer, this} {
  plugin_.Ref();
}

Vst3View::~Vst3View() {
  // Closing comes first because the editor works on the plug-in's link, and the Unref below may
  // drop the last reference to the plug-in. On a view already removed this does nothing.
  Removed();
  plugin_.Unref();
}

v3_result Vst3View::Query(const v3_tuid iid, void** object) {
  void* facet = nullptr;
  if (v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_plugin_view_iid)) facet = &view_;
  else if (v3_tuid_match(iid, v3_event_handler_iid)) facet = &events_;
  else if (v3_tuid_match(iid, v3_timer_handler_iid)) facet = &timer_;
  *object = facet;
  if (facet == nullptr) return V3_NO_INTERFACE;
  Ref();
  return V3_OK;
}

uint32_t Vst3View::Unref() {
  const uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

v3_result Vst3View::Attached(void* parent, const char* platformType) {
  // A loop_ that is set marks the view as attached, so a second attach without a Removed between
  // is refused.
  if (parent == nullptr || platformType == nullptr || std::strcmp(platformType, V3_VIEW_PLATFORM_TYPE_X11) != 0 ||
      loop_ != nullptr || frame_ == nullptr)
    return V3_FALSE;
  if (v3_cpp_obj_query_interface(frame_, v3_run_loop_iid, &loop_) != V3_OK || loop_ == nullptr) {
    loop_ = nullptr;
    return V3_FALSE;
  }
  // Kept until Removed, so that OpenEditor can open a new editor in the same window after
  // CloseEditor.
  parent_ = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent));
  OpenEditor();
  if (editor_ == nullptr) {
    // No editor is open here, so this mainly gives back the run loop's reference and leaves the
    // view ready for another attach.
    Removed();
    return V3_FALSE;
  }
  plugin_.SetView(this);
  return V3_OK;
}

v3_result Vst3View::Removed() {
  if (loop_ == nullptr) return V3_FALSE;
  plugin_.SetView(nullptr);
  // Must run while loop_ is still held, since the handlers are unregistered through it.
  CloseEditor();
  v3_cpp_obj_unref(loop_);
  loop_ = nullptr;
  parent_ = 0;
  return V3_OK;
}

void Vst3View::OpenEditor() {
  if (loop_ == nullptr || editor_ != nullptr) return;
  editor_ = EmbeddedEditor::Open(plugin_.EditorLink(), plugin_.Rate(), parent_, nullptr);
  if (editor_ == nullptr) return;
  auto** events = reinterpret_cast<v3_event_handler**>(&events_);
  auto** timer = reinterpret_cast<v3_timer_handler**>(&timer_);
  if (v3_cpp_obj(loop_)->register_event_handler(loop_, events, editor_->Fd()) != V3_OK) {
    editor_.reset();
    return;
  }
  if (v3_cpp_obj(loop_)->register_timer(loop_, timer, EmbeddedEditor::kTimerMilliseconds) != V3_OK) {
    // Undoes the first registration, so the run loop does not keep watching the descriptor of an
    // editor that is gone.
    v3_cpp_obj(loop_)->unregister_event_handler(loop_, events);
    editor_.reset();
  }
}

void Vst3View::CloseEditor() {
  if (editor_ == nullptr) return;
  v3_cpp_obj(loop_)->unregister_timer(loop_, reinterpret_cast<v3_timer_handler**>(&timer_));
  v3_cpp_obj(loop_)->unregister_event_handler(loop_, reinterpret_cast<v3_event_handler**>(&events_));
  editor_.reset();
}

void Vst3View::OnFd() {
  // The view can be attached with no editor, between CloseEditor and OpenEditor or when reopening
  // failed.
  if (editor_ != nullptr) editor_->OnFd();
}

void Vst3View::OnTimer() {
  // In the host's window the editor has no Close of its own to answer.
  if (editor_ != nullptr) editor_->OnTimer();
}

}  // namespace kv
