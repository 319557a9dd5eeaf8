// The editor's link to an instance in the same process (every format whose
// editor runs beside its processing): the instance is the audio thread's,
// so the editor's changes wait in a hand-off here until the thread that sets
// the instance's words takes them (TakeEdits), and the editor reads its own
// changes back until then.
//
// Each word has its wanted value and two counters: the editor's writes and
// the count the instance has taken. A word whose counts differ is pending;
// TakeEdits sets it and then marks the count it read, so a write that comes
// meanwhile stays pending for the next call and no change is lost. The words
// without a host parameter travel as one set under their counters, taken only
// when the counter did not move while they were copied, never torn.
//
// The adapter hears of every change, gesture begin and end on the editor's
// thread (EditorReports), to tell its host's automation.
//
// Threads: the InstanceLink calls on the editor's thread; TakeEdits where
// the instance's words are set (the audio thread while processing; the
// host's flush or the main thread while nothing processes, so that a saved
// state holds the editor's last change), with no allocation, lock or wait.
#pragma once

#include <atomic>
#include <cstdint>

#include "instance/Instance.h"
#include "instance/InstanceLink.h"
#include "params/ParamBlock.h"

namespace kv {

// The editor's edits as the host's parameters (rows of HostParameters), on
// the editor's thread.
class EditorReports {
 public:
  virtual void GestureBegan(int row) = 0;
  virtual void ParameterEdited(int row, int32_t value) = 0;
  virtual void GestureEnded(int row) = 0;

 protected:
  ~EditorReports() = default;
};

class DirectInstanceLink final : public InstanceLink {
 public:
  // `reports` may be null: nobody is told.
  explicit DirectInstanceLink(Instance& instance, EditorReports* reports = nullptr)
      : instance_(instance), reports_(reports) {}
  DirectInstanceLink(const DirectInstanceLink&) = delete;
  DirectInstanceLink& operator=(const DirectInstanceLink&) = delete;

  // InstanceLink: the words with a host parameter (others are ignored and
  // read 0), in range.
  int32_t Word(int p) const override;
  void SetWord(int p, int32_t v) override;
  void BeginGesture(int p) override;
  void EndGesture(int p) override;
  PortlessWords PortlessWordsNow() const override;
  void SetPortlessWords(const PortlessWords& words) override;
  MeterReading Meters() const override { return instance_.Meters(); }

  // The editor's changes since the last call, into the instance.
  void TakeEdits();

 private:
  static constexpr int kPortlessCount = 2 + kLastMemoryWord + 1;
  PortlessWords WantedPortless() const;

  Instance& instance_;
  EditorReports* const reports_;
  // Written by the editor's thread.
  std::atomic<int32_t> wanted_[kParamCount] = {};
  std::atomic<uint32_t> written_[kParamCount] = {};
  std::atomic<int32_t> wantedPortless_[kPortlessCount] = {};
  std::atomic<uint32_t> portlessWritten_{0};
  // Written by TakeEdits' thread.
  std::atomic<uint32_t> taken_[kParamCount] = {};
  std::atomic<uint32_t> portlessTaken_{0};
};

}  // namespace kv
