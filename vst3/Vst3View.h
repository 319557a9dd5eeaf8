// The VST3 editor's view on Linux: the embedded editor in the host's X11
// window ("X11EmbedWindowID"), at a fixed size, driven by the run loop of
// the host's frame (its descriptor watched, its timer called). A host whose
// frame has no run loop gets no editor: attaching fails.
//
// The view holds a reference to its plug-in while it lives, and the plug-in
// closes and opens the editor again when its instance is made anew.
//
// Threads: every call on the host's UI thread, which is its main thread.
#pragma once

#include <travesty/view.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace kv {

class EmbeddedEditor;  // Xlib's macros stay out of the plug-in's headers
class Vst3Plugin;

class Vst3View {
 public:
  // A new view with one reference, or null when memory ran out.
  static v3_plugin_view** Create(Vst3Plugin& plugin);

  // Closes the editor before the plug-in's link goes; OpenEditor opens it
  // again on the new one, where the view is attached.
  void CloseEditor();
  void OpenEditor();

 private:
  template <class Table>
  struct Facet {
    const Table* table;
    Vst3View* owner;
  };
  template <class Table>
  static Vst3View& Of(void* self) {
    return *static_cast<Facet<Table>*>(self)->owner;
  }
  friend struct Vst3ViewTables;

  explicit Vst3View(Vst3Plugin& plugin);
  ~Vst3View();
  v3_result Query(const v3_tuid iid, void** object);
  uint32_t Ref() { return ++references_; }
  uint32_t Unref();

  v3_result Attached(void* parent, const char* platformType);
  v3_result Removed();
  void SetFrame(v3_plugin_frame** frame) { frame_ = frame; }
  void OnFd();
  void OnTimer();

  Vst3Plugin& plugin_;
  std::atomic<uint32_t> references_{1};
  Facet<v3_plugin_view_cpp> view_;
  Facet<v3_event_handler_cpp> events_;
  Facet<v3_timer_handler_cpp> timer_;
  v3_plugin_frame** frame_ = nullptr;
  v3_run_loop** loop_ = nullptr;  // while attached, with a reference of ours
  unsigned long parent_ = 0;
  std::unique_ptr<EmbeddedEditor> editor_;
};

}  // namespace kv
