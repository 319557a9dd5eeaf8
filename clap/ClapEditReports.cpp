/*
 * Carries the editor's reports to the host through a ring with two free-running counters. Queue
 * fills a slot and then publishes it by raising written_; SendTo turns published slots into events
 * and frees them by raising sent_. Each release store pairs with the other side's acquire load, so
 * a slot is never read half written nor reused while being read.
 */
#include "clap/ClapEditReports.h"

#include <clap/ext/params.h>

#include "instance/HostParameters.h"

namespace kv {

void ClapEditReports::Queue(Kind kind, int row, int32_t value) {
  const uint32_t at = written_.load(std::memory_order_relaxed);
  // Unsigned subtraction counts the waiting reports even after written_ wraps: 5 minus 4294967290
  // gives 11.
  if (at - sent_.load(std::memory_order_acquire) == kCapacity) return;
  reports_[at % kCapacity] = {kind, row, value};
  written_.store(at + 1, std::memory_order_release);
  const auto* params = static_cast<const clap_host_params_t*>(host_->get_extension(host_, CLAP_EXT_PARAMS));
  if (params != nullptr) params->request_flush(host_);
}

void ClapEditReports::SendTo(const clap_output_events_t* out) {
  if (out == nullptr) return;
  const uint32_t end = written_.load(std::memory_order_acquire);
  uint32_t at = sent_.load(std::memory_order_relaxed);
  for (; at != end; ++at) {
    const Report& r = reports_[at % kCapacity];
    bool pushed = false;
    if (r.kind == Kind::Value) {
      clap_event_param_value_t e{};
      e.header = {sizeof e, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
      e.param_id = static_cast<clap_id>(r.row);
      e.note_id = -1;
      e.port_index = e.channel = e.key = -1;
      e.value = PlainValue(r.row, r.value);
      pushed = out->try_push(out, &e.header);
    } else {
      clap_event_param_gesture_t e{};
      const uint16_t type = r.kind == Kind::Begin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END;
      e.header = {sizeof e, 0, CLAP_CORE_EVENT_SPACE_ID, type, 0};
      e.param_id = static_cast<clap_id>(r.row);
      pushed = out->try_push(out, &e.header);
    }
    // The refused report stays at the head, which keeps the order.
    if (!pushed) break;
  }
  sent_.store(at, std::memory_order_release);
}

}  // namespace kv
