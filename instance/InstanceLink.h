// What a format's editor needs of its plug-in instance, whatever stands
// between them: the words with a host parameter (instance/HostParameters.h),
// set with the begin and end of a held drag around the changes it makes, the
// words without one (the A/B selection, the graph range, the memory not in
// use), and the meters.
//
// Threads: every call on the editor's thread.
#pragma once

#include <cstdint>

#include "instance/Instance.h"
#include "instance/PortlessWords.h"

namespace kv {

class InstanceLink {
 public:
  // Word p as the instance has it, or as the editor last set it while the
  // instance has not taken it yet.
  virtual int32_t Word(int p) const = 0;
  virtual void SetWord(int p, int32_t v) = 0;
  // A held drag of word p begins or ends; every SetWord of the drag lies
  // between them.
  virtual void BeginGesture(int p) = 0;
  virtual void EndGesture(int p) = 0;
  virtual PortlessWords PortlessWordsNow() const = 0;
  virtual void SetPortlessWords(const PortlessWords& words) = 0;
  virtual MeterReading Meters() const = 0;

 protected:
  ~InstanceLink() = default;
};

}  // namespace kv
