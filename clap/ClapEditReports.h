// The editor's edits on their way to the host: the editor's thread queues
// each gesture begin, value and gesture end and asks the host for a flush;
// the thread that processes (or flushes) sends them on as CLAP parameter
// events, in the order the editor made them.
//
// Threads: Gesture*/ParameterEdited on the editor's thread, SendTo where
// the plug-in processes or flushes; one of each at a time, no lock, no
// allocation. A report that finds the queue full is dropped; the edit itself
// still reaches the instance through the link.
#pragma once

#include <clap/events.h>
#include <clap/host.h>

#include <atomic>
#include <cstdint>

#include "instance/DirectInstanceLink.h"

namespace kv {

class ClapEditReports final : public EditorReports {
 public:
  explicit ClapEditReports(const clap_host_t* host) : host_(host) {}

  void GestureBegan(int row) override { Queue(Kind::Begin, row, 0); }
  void ParameterEdited(int row, int32_t value) override { Queue(Kind::Value, row, value); }
  void GestureEnded(int row) override { Queue(Kind::End, row, 0); }

  // The queued reports as events at frame 0; those the host's list refuses
  // wait for the next call.
  void SendTo(const clap_output_events_t* out);

 private:
  enum class Kind : uint8_t { Begin, Value, End };
  struct Report {
    Kind kind;
    int row;
    int32_t value;
  };
  static constexpr uint32_t kCapacity = 1024;  // a power of two

  void Queue(Kind kind, int row, int32_t value);

  const clap_host_t* const host_;
  Report reports_[kCapacity] = {};
  std::atomic<uint32_t> written_{0};  // by the editor's thread
  std::atomic<uint32_t> sent_{0};     // by SendTo's thread
};

}  // namespace kv
