// The editor of one plug-in instance with everything it edits and draws
// with: the editor window, its drawing lock and drag thread, the response
// cache of each assignment, the preset files and the A/B loads. It is the
// editor's EditorSite over the instance's assignments; the host outside is
// the EditorHost it is given.
//
// The drawing resources belong to the caller, which may share them among
// several editors; so do the assignments, the response caches (one per
// assignment), the preset work block and the environment the words are
// applied in, whose drawing calls come back here.
//
// Threads: start-up, shutdown, showing and closing on the editor's window
// thread; the meter feed on whichever thread measures the levels; every
// drawing holds the drawing lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "editor/DrawingResources.h"
#include "editor/Editor.h"
#include "graph/BandResponse.h"
#include "instance/EditorHost.h"
#include "params/ApplyParameter.h"
#include "params/Assignment.h"
#include "platform/platform.h"

namespace kv {

class EditorInstance final : public EditorSite {
 public:
  EditorInstance(platform::Platform& platform, DrawingResources& resources, std::span<Assignment> assignments,
                 std::span<BandResponse> responses, ApplyEnvironment& environment, EditorHost& host);

  // The window classes, the drag thread and the drawing lock; the editor
  // closed and placed anew. Preset files are read into `presetWork` (the
  // caller's, kPresetWorkBytes long; none: Load Presets says so).
  void StartUp(void* presetWork);
  // Closes the editor and stops the drag thread before the lock goes.
  void Shutdown();

  // EditorSite.
  Assignment& SlotAt(int slot) override { return assignments_[slot]; }
  std::span<const Assignment> Slots() const override { return assignments_; }
  // Recomputes the shown assignment's band (1..7, -1 all) and redraws the
  // graph; nothing while the editor shows no assignment in use.
  void ComputeResponse(int slot, int band) override;
  void Apply(int slot, int p) override { ApplyParameter(environment_, slot, assignments_[slot].Params(), p); }
  void RefreshMeterArea(int slot) override;
  bool LoadPresetFile(int slot, const char* path, char* problem, std::size_t size) override;
  bool SavePresetFile(int slot, const char* path, char* problem, std::size_t size) override;

  void Lock() { editor.Lock(); }
  void Unlock() { editor.Unlock(); }

  // What the host's side changed, shown: word w with value v drawn where the
  // editor shows the slot, and the response redraw that follows it.
  void DrawWord(int slot, int w, int32_t v);
  void RedrawResponseOfWord(int slot, int w);
  // Loads memory B (v non-zero) or A into the live and stored blocks and
  // shows the slot.
  void LoadABMemory(int slot, int32_t v);

  // The meter feed. Draws the newest entry of the shown assignment's meter
  // queue due at `position`, whatever the transport.
  void DrawDueMeters(uint32_t position);
  // A level pair (24-bit peak magnitudes, left and right) measured at
  // `stamp` into the slot's queue, and drawn at once where it is due.
  void TakeMeterLevels(int slot, const int32_t levels[2], uint32_t stamp);

  Editor editor;

 private:
  bool InUse(int slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < assignments_.size() && assignments_[slot].activeFlag != 0;
  }
  static uint32_t DragThreadProcedure(void* instance);

  platform::Platform& platform_;
  DrawingResources& resources_;
  std::span<Assignment> assignments_;
  std::span<BandResponse> responses_;
  ModeTotals totals_;  // of the latest response computation
  std::span<uint8_t> presetWork_;
  ApplyEnvironment& environment_;
};

}  // namespace kv
