/*
 * Serves the host's GUI and timer calls for the embedded X11 editor. The free functions fit the C
 * tables and pass the calls that need state on to the plug-in's ClapGui. Create only notes that a
 * GUI is wanted; the editor itself opens in SetParent, once there is a window, and goes in Close.
 * A timer registered with the host or the editor's own loop then drives it.
 */
#include "clap/ClapGui.h"

#include <cstring>

#include "clap/ClapPlugin.h"
#include "x11editor/EmbeddedEditor.h"

namespace kv {
namespace {

bool Supported(const char* api, bool floating) {
  return api != nullptr && std::strcmp(api, CLAP_WINDOW_API_X11) == 0 && !floating;
}

ClapGui& GuiOf(const clap_plugin_t* p) { return ClapPlugin::GuiOf(p); }

bool IsApiSupported(const clap_plugin_t*, const char* api, bool floating) { return Supported(api, floating); }
bool PreferredApi(const clap_plugin_t*, const char** api, bool* floating) {
  *api = CLAP_WINDOW_API_X11;
  *floating = false;
  return true;
}
bool Create(const clap_plugin_t* p, const char* api, bool floating) { return GuiOf(p).Create(api, floating); }
void Destroy(const clap_plugin_t* p) { GuiOf(p).Destroy(); }
bool SetScale(const clap_plugin_t*, double) { return false; }
bool GetSize(const clap_plugin_t*, uint32_t* width, uint32_t* height) {
  *width = static_cast<uint32_t>(EmbeddedEditor::Width());
  *height = static_cast<uint32_t>(EmbeddedEditor::Height());
  return true;
}
bool CanResize(const clap_plugin_t*) { return false; }
bool ResizeHints(const clap_plugin_t*, clap_gui_resize_hints_t*) { return false; }
// The host's proposal is overwritten with the one size the editor has, which SetSize then accepts.
bool AdjustSize(const clap_plugin_t* p, uint32_t* width, uint32_t* height) { return GetSize(p, width, height); }
bool SetSize(const clap_plugin_t*, uint32_t width, uint32_t height) {
  return width == static_cast<uint32_t>(EmbeddedEditor::Width()) &&
         height == static_cast<uint32_t>(EmbeddedEditor::Height());
}
// Goes through the plug-in because opening needs its link and sample rate, which ClapGui does not
// keep.
bool SetParent(const clap_plugin_t* p, const clap_window_t* window) { return ClapPlugin::SetEditorParent(p, window); }
bool SetTransient(const clap_plugin_t*, const clap_window_t*) { return false; }
void SuggestTitle(const clap_plugin_t*, const char*) {}
bool Show(const clap_plugin_t* p) { return GuiOf(p).Show(true); }
bool Hide(const clap_plugin_t* p) { return GuiOf(p).Show(false); }
void OnTimer(const clap_plugin_t* p, clap_id timer) { GuiOf(p).OnTimer(timer); }

}  // namespace

// Filled by position, so the order must stay that of the CLAP struct.
const clap_plugin_gui_t ClapGui::kGui = {kv::IsApiSupported, kv::PreferredApi, kv::Create,    kv::Destroy,
                                         kv::SetScale,       kv::GetSize,      kv::CanResize, kv::ResizeHints,
                                         kv::AdjustSize,     kv::SetSize,      kv::SetParent, kv::SetTransient,
                                         kv::SuggestTitle,   kv::Show,         kv::Hide};
const clap_plugin_timer_support_t ClapGui::kTimerSupport = {kv::OnTimer};

ClapGui::ClapGui(const clap_host_t* host) : host_(host) {}
// Defined here, where EmbeddedEditor is a complete type, as the unique_ptr needs to delete it.
ClapGui::~ClapGui() { Close(); }

bool ClapGui::Create(const char* api, bool floating) {
  if (created_ || !Supported(api, floating)) return false;
  created_ = true;
  return true;
}

void ClapGui::Destroy() {
  Close();
  created_ = false;
  parent_ = 0;
}

bool ClapGui::SetParent(InstanceLink& link, uint32_t sampleRate, const clap_window_t* window) {
  // One editor at a time: a second parent is refused until Close has dropped the first.
  if (!created_ || editor_ != nullptr || window == nullptr || !Supported(window->api, false) || window->x11 == 0)
    return false;
  if (!Open(link, sampleRate, window->x11)) return false;
  // Kept only after a successful opening, since OpenAgain takes a nonzero parent_ as a window to
  // return to.
  parent_ = window->x11;
  return true;
}

bool ClapGui::Open(InstanceLink& link, uint32_t sampleRate, unsigned long parent) {
  // The plug-in's own file: its kveq folder lies beside the .clap.
  editor_ = EmbeddedEditor::Open(link, sampleRate, parent, nullptr);
  if (editor_ == nullptr) return false;
  const auto* timers =
      static_cast<const clap_host_timer_support_t*>(host_->get_extension(host_, CLAP_EXT_TIMER_SUPPORT));
  if (timers != nullptr && timers->register_timer(host_, EmbeddedEditor::kTimerMilliseconds, &timer_)) {
    timerRegistered_ = true;
    return true;
  }
  // Without a host timer and without a loop of its own nothing would drive the editor, so it is
  // dropped again and the opening fails.
  if (editor_->RunOwnLoop()) return true;
  editor_.reset();
  return false;
}

// Leaves created_ and parent_ alone, which is what lets OpenAgain work afterwards; Destroy clears
// them. The timer is unregistered before the editor goes, and a second call finds nothing to do.
void ClapGui::Close() {
  if (timerRegistered_) {
    const auto* timers =
        static_cast<const clap_host_timer_support_t*>(host_->get_extension(host_, CLAP_EXT_TIMER_SUPPORT));
    if (timers != nullptr) timers->unregister_timer(host_, timer_);
    timerRegistered_ = false;
    timer_ = CLAP_INVALID_ID;
  }
  editor_.reset();
}

void ClapGui::OpenAgain(InstanceLink& link, uint32_t sampleRate) {
  if (created_ && parent_ != 0 && editor_ == nullptr) Open(link, sampleRate, parent_);
}

bool ClapGui::Show(bool show) {
  if (editor_ == nullptr) return false;
  editor_->Show(show);
  return true;
}

void ClapGui::OnTimer(clap_id timer) {
  // In the host's window the editor has no Close of its own to answer.
  if (timerRegistered_ && timer == timer_ && editor_ != nullptr) editor_->OnTimer();
}

}  // namespace kv
